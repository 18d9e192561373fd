#pragma once
// How a run of the program ends: when its last window has gone and no notice
// stands on the screen any more. Qt on its own ends the run with the last
// window and waits for no notice (they are tool windows), so the notice of
// the shutdown (the backup on exit, an import) would never be read.
class QApplication;

namespace widgets {

// Installs the rule on the application, before its event loop starts.
void EndRunWithLastWindow(QApplication& app);

}  // namespace widgets
