#pragma once
// The updater's start-up after the application object exists: looks, launch decision and,
// in boot-loader mode, the window's event loop. Returns the process's exit status.

class QApplication;

int runUpdater(QApplication &app);
