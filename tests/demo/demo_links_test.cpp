// Every link of the demo set, followed the way the reader resolves it: each leads to a file or
// folder that is there, each place named in a link is in its document, every document is reached,
// and the kinds of link the chapters talk about are all present.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "tests/demo/demo_set.h"

namespace demo_tests {
namespace {

namespace fs = std::filesystem;

class DemoLinks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { walk_ = new Walk(walkDemo()); }
  static void TearDownTestSuite() {
    delete walk_;
    walk_ = nullptr;
  }
  static const Walk& walk() { return *walk_; }
  static bool hasLink(const std::string& target, const std::string& argument) {
    for (const WalkedLink& link : walk().links) {
      if (link.target == target && link.argument == argument) return true;
    }
    return false;
  }

 private:
  static Walk* walk_;
};
Walk* DemoLinks::walk_ = nullptr;

TEST_F(DemoLinks, EveryLinkLeadsWhereItSays) {
  EXPECT_GT(walk().links.size(), 100u);
  for (const std::string& problem : walk().problems) ADD_FAILURE() << problem;
}

TEST_F(DemoLinks, EveryDocumentAndPictureCanBeReached) {
  for (const DemoFile& f : shippedFiles()) {
    if (!isDocumentName(f.relative) && !isPictureName(f.relative)) continue;
    EXPECT_TRUE(walk().opened.count(fs::canonical(f.path).string()))
        << f.relative << " is reached by no link";
  }
}

TEST_F(DemoLinks, TheKindsOfLinkTheChaptersShow) {
  EXPECT_TRUE(hasLink("FLAG:", "read the links chapter"));
  EXPECT_TRUE(hasLink("DOS", "examgo"));
  EXPECT_TRUE(hasLink("TEL:", "555-0123"));
  EXPECT_TRUE(hasLink("CD", "\\BOOKS\\HISTORY"));
  EXPECT_TRUE(hasLink("CD", ".."));
  EXPECT_TRUE(hasLink("G", "link"));
  EXPECT_TRUE(hasLink("LINKS.TXT", "2"));
  EXPECT_TRUE(hasLink("MOVING.TXT", "1 5"));
  EXPECT_TRUE(hasLink("HISTORY.TXT", "-Going back"));
  EXPECT_TRUE(walk().foundByFallback.count(fs::canonical(sourceRoot() + "/CHA/CHAPTERS.TXT").string()));
  // The folder of the little book is lower case on the disk, while the link names it in capitals.
  EXPECT_TRUE(fs::is_directory(sourceRoot() + "/books/history"));
}

// The map's boxes lead to the chapters, and the other pictures lead to each other and back to the
// map, each link counted where its hot spot is.
TEST_F(DemoLinks, HotSpotsLeadToChaptersAndFromPictureToPicture) {
  std::set<std::string> fromMap;
  std::set<std::pair<std::string, std::string>> betweenPictures;
  for (const WalkedLink& link : walk().links) {
    const std::string picture = link.where.substr(0, link.where.find(".PCM:"));
    if (picture == link.where) continue;
    if (picture == "MAP") fromMap.insert(link.target);
    if (isPictureName(link.target)) betweenPictures.insert({picture, link.target});
  }
  for (const char* chapter : {"MOVING.TXT", "LINKS.TXT", "HISTORY.TXT", "SEARCH.TXT", "MARKING.TXT",
                              "LOOKUP.TXT", "SETUP.TXT", "QUIZ.TXT", "HELP.TXT", "START.TXT"}) {
    EXPECT_TRUE(fromMap.count(chapter)) << "no box of the map leads to " << chapter;
  }
  EXPECT_TRUE(betweenPictures.count({"SCENE", "SUNSET.PCX"}));
  EXPECT_TRUE(betweenPictures.count({"SCENE", "MAP.PCX"}));
  EXPECT_TRUE(betweenPictures.count({"SUNSET", "SCENE.PCX"}));
  EXPECT_TRUE(betweenPictures.count({"SUNSET", "MAP.PCX"}));
  EXPECT_TRUE(betweenPictures.count({"LINES", "MAP.PCX"}));
}

// The quiz names a document to read again for each question answered wrongly; those names must be
// documents of the set.
TEST(DemoQuiz, TheDocumentsToRereadExist) {
  const fs::path questions = fs::path(sourceRoot()) / "quest.dat";
  if (!fs::exists(questions)) GTEST_SKIP() << "no quest.dat in the demo set yet";
  std::ifstream in(questions, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  for (int question = 0; question < 10; ++question) {
    const std::size_t index = 36 + 11 * static_cast<std::size_t>(question);  // line 37, 48, ...
    ASSERT_LT(index, lines.size()) << "quest.dat ends before question " << question + 1;
    std::string name = lines[index];
    name.erase(0, name.find_first_not_of(" <"));
    name.erase(name.find_last_not_of(" >") + 1);
    EXPECT_FALSE(findDocument(sourceRoot(), name).empty())
        << "question " << question + 1 << " names " << lines[index];
  }
}

}  // namespace
}  // namespace demo_tests
