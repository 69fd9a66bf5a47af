#pragma once
// Helpers of the in-process GUI tests: the real main form, driven with real messages.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "main/Main.h"
#include "ui/Application.h"

namespace gui {

// Dispatches everything posted so far (never sleeps).
void Drain();
std::wstring WindowText(HWND h);
// What the user sees, read through the controls' own messages.
std::wstring PanelText(HWND statusBar, int panel);
std::wstring ListText(HWND listView, int row, int column);

// Every error box the application would show, captured instead of shown.
struct ErrorBoxes {
    ErrorBoxes();
    ~ErrorBoxes();
    struct Box { std::wstring title, text; };
    std::vector<Box> shown;
};

// A test with a fresh main form, created as the program creates it and freed afterwards. Its
// settings file lives in a folder of the test's own, and starts absent.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program's start and end, again: the form is made anew and freed as at exit.
    void StartForm();
    void EndForm();
    TMainForm* form = nullptr;
    ErrorBoxes errors;
    TempDir settingsDir;
    std::wstring settingsFile = settingsDir.Path() + L"\\Tamro.ini";
};

} // namespace gui
