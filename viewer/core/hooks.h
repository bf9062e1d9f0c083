// What the core cannot do itself, filled in by the program from the feature subsystems (settings,
// user files, glossary, pictures, outside programs) and by tests with fakes. An empty entry means
// the feature is not there: its key or link is refused with a beep.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/terminal/input_event.h"
#include "viewer/core/links.h"
#include "viewer/core/open_document.h"

namespace viewer {

struct Viewer;

// The command keys that belong to other subsystems.
enum class Command {
  Lookup,          // L
  WordSelection,   // G, W
  WordList,        // F2
  MarkBlock,       // F5
  Bookmark,        // F6, M
  Print,           // P
  PickHistory,     // V
  Edit,            // E
  DosCommand,      // D
  SettingsScreen,  // C
};

using Action = std::function<void(Viewer&)>;
// A command key's action; it gets the key that was pressed.
using KeyAction = std::function<void(Viewer&, int key)>;
// A link target that acts instead of opening a document: "FLAG:", "TEL:", "DOS", "G".
using LinkAction = std::function<void(Viewer&, const std::string& argument)>;

struct Hooks {
  // Start-up and shutdown steps. The hardware checks come first, while the settings still hold
  // their defaults.
  Action initModem;
  Action loadSettings;
  Action saveSettings;
  Action loadGlossary;
  // Logs the current document with the event that led to it ("BOOT", a key name...).
  std::function<void(Viewer&, std::string_view event)> writeTrackRecord;

  EntryBuilder buildEntryDocument;
  std::map<std::string, LinkAction, std::less<>> linkActions;
  std::map<Command, KeyAction> commands;

  // Pictures: whether a target names one; showing it as the new document with the given hot spot
  // current (false when it could not be shown: the failure has been reported); the index of the
  // current hot spot; putting the text screen back after a picture.
  std::function<bool(std::string_view target)> isPictureName;
  std::function<bool(Viewer&, const std::string& path, int region)> showPicture;
  std::function<int(const Viewer&)> pictureRegionIndex;
  Action leavePictureMode;
  // Puts the picture of the current document on screen again after the text screen was used, as
  // it was read and with its hot spot, so that nothing of it changes.
  Action showPictureAgain;
  // The current hot spot's link taken apart; false when there is none.
  std::function<bool(Viewer&, LinkParts&)> pictureLink;
  // Home, Up, End and Down on a picture: the first, previous, last or next hot spot becomes
  // current; false when there is none to go to (it has beeped).
  std::function<bool(Viewer&, int key)> movePictureRegion;
  // The command loop's read of a key or a mouse event while a picture is shown: the current hot
  // spot blinks meanwhile. Without it the loop reads as on a text page.
  std::function<platform::InputEvent(Viewer&)> pictureGetInput;
  // A click on a picture: the hot spot shown in that cell becomes current; false when the cell
  // shows none.
  std::function<bool(Viewer&, int row, int column)> selectPictureRegionAt;
};

}  // namespace viewer
