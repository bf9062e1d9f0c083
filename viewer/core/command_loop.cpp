#include "viewer/core/command_loop.h"

#include <array>
#include <initializer_list>
#include <optional>

#include "viewer/core/follow_link.h"
#include "viewer/core/history.h"
#include "viewer/core/mouse_commands.h"
#include "viewer/core/movement.h"
#include "viewer/core/page.h"
#include "viewer/core/search_command.h"

namespace viewer {
namespace {

// The document kinds a key serves, as bits.
enum : unsigned {
  TextKind = 1u << static_cast<int>(DocKind::Text),
  ScreenKind = 1u << static_cast<int>(DocKind::Screen),
  PictureKind = 1u << static_cast<int>(DocKind::Picture),
  GlossaryKind = 1u << static_cast<int>(DocKind::Glossary),
  AllKinds = TextKind | ScreenKind | PictureKind | GlossaryKind,
  AllButPicture = AllKinds & ~PictureKind,
  Pages = TextKind | GlossaryKind,
};

struct Binding {
  std::initializer_list<int> keys;
  unsigned served;
  void (*builtin)(Viewer&, int key);
  std::optional<Command> command;
  bool asksExit = false;
};

// A command that does not care which of its keys was pressed.
template <void (*Run)(Viewer&)>
void ignoringKey(Viewer& viewer, int) {
  Run(viewer);
}

// On a picture the cursor keys go from hot spot to hot spot.
void movePicture(Viewer& viewer, int code) {
  if (viewer.hooks.movePictureRegion) {
    viewer.hooks.movePictureRegion(viewer, code);
  } else {
    viewer.keyboard().beep();
  }
}

// Ctrl+L, as in every terminal program: the screen image sent again whole, over whatever else has
// written on the terminal.
void repaintScreen(Viewer& viewer) { viewer.screen().refreshAll(); }

// A key may appear in more than one binding, each serving other kinds of document.
const std::array<Binding, 26> keyTable = {{
    {{key::Enter, key::Right}, AllKinds, ignoringKey<followLink>, {}},
    {{key::Escape, key::Left}, AllKinds, ignoringKey<goBack>, {}},
    {{key::F1}, AllKinds, ignoringKey<showHelp>, {}},
    {{key::CtrlHome}, AllKinds, ignoringKey<goStart>, {}},
    {{'+'}, TextKind | ScreenKind | GlossaryKind, ignoringKey<cursorLineDown>, {}},
    {{'-'}, TextKind | ScreenKind | GlossaryKind, ignoringKey<cursorLineUp>, {}},
    {{key::Up}, TextKind | ScreenKind | GlossaryKind, ignoringKey<previousLink>, {}},
    {{key::Down}, TextKind | ScreenKind | GlossaryKind, ignoringKey<nextLink>, {}},
    {{key::Home, key::Up, key::End, key::Down}, PictureKind, movePicture, {}},
    {{key::Home}, Pages, ignoringKey<firstPage>, {}},
    {{key::End}, Pages, ignoringKey<endOfDocument>, {}},
    {{key::PgUp}, Pages, ignoringKey<previousPage>, {}},
    {{key::PgDn}, Pages, ignoringKey<nextPage>, {}},
    {{'F', 'f', 'B', 'b'}, Pages, searchCommand, {}},
    {{'L', 'l'}, AllButPicture, nullptr, Command::Lookup},
    {{'G', 'g', 'W', 'w'}, AllButPicture, nullptr, Command::WordSelection},
    {{key::F2}, AllKinds, nullptr, Command::WordList},
    {{key::F5}, AllButPicture, nullptr, Command::MarkBlock},
    {{key::F6, 'M', 'm'}, AllKinds, nullptr, Command::Bookmark},
    {{'P', 'p'}, AllButPicture, nullptr, Command::Print},
    {{'V', 'v'}, AllKinds, nullptr, Command::PickHistory},
    {{'E', 'e'}, TextKind, nullptr, Command::Edit},
    {{'D', 'd'}, AllButPicture, nullptr, Command::DosCommand},
    {{'C', 'c'}, AllButPicture, nullptr, Command::SettingsScreen},
    {{'Q', 'q', 'X', 'x', key::AltX}, AllButPicture, nullptr, {}, true},
    {{key::CtrlL}, AllButPicture, ignoringKey<repaintScreen>, {}},
}};

// The binding of the key for this kind of document; none when the key is refused for it.
const Binding* findBinding(int code, unsigned kind) {
  for (const Binding& binding : keyTable) {
    if ((binding.served & kind) == 0) continue;
    for (int k : binding.keys) {
      if (k == code) return &binding;
    }
  }
  return nullptr;
}

// The next command key or mouse event; what was typed or clicked ahead is dropped. A picture
// reads it itself, blinking its current hot spot while it waits.
platform::InputEvent readCommandInput(Viewer& viewer) {
  if (viewer.currentDocument.kind == DocKind::Picture && viewer.hooks.pictureGetInput) {
    return viewer.hooks.pictureGetInput(viewer);
  }
  return viewer.keyboard().waitInput();
}

}  // namespace

bool dispatchKey(Viewer& viewer, int code) {
  const unsigned kind = 1u << static_cast<int>(viewer.currentDocument.kind);
  const Binding* binding = findBinding(code, kind);
  if (!binding) {
    viewer.keyboard().beep();
    return false;
  }
  if (binding->asksExit) return askKey(viewer.console, viewer.settings.exitPrompt, 'N') == 'Y';
  if (binding->builtin) {
    binding->builtin(viewer, code);
    return false;
  }
  const auto hook = viewer.hooks.commands.find(*binding->command);
  if (hook == viewer.hooks.commands.end() || !hook->second) {
    viewer.keyboard().beep();
    return false;
  }
  hook->second(viewer, code);
  return false;
}

bool dispatchInput(Viewer& viewer, const platform::InputEvent& event) {
  if (!event.isMouse()) return dispatchKey(viewer, event.key);
  dispatchMouse(viewer, *event.mouse);
  return false;
}

LoopEnd commandLoop(Viewer& viewer) {
  viewer.screen().refreshAll();
  for (;;) {
    const platform::InputEvent event = readCommandInput(viewer);
    if (viewer.keyboard().endRequested()) return LoopEnd::EndRequested;
    if (dispatchInput(viewer, event)) return LoopEnd::ExitConfirmed;
  }
}

}  // namespace viewer
