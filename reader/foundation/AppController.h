// The reader's process-wide object. So far it holds the settings record.
#pragma once

#include "Settings.h"

class AppController {
public:
    static AppController& Instance();
    // Tests: drop the controller; the next Instance builds a fresh one.
    static void ResetForTests();

    Settings& GetSettings() { return m_settings; }
    // 1 written, 0 when "mainini.dat" cannot be opened.
    int SaveSettings();

private:
    AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    void LoadSettings();

    Settings m_settings;
};
