// A desktop for the tests of the "Folder" pages: the user profile and the object store in a
// temporary database, the class library loaded and its class created, one stored object, and
// the object's settings notebook as the shell builds it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/wpobject.h"
#include "spy/spy.h"
#include "win/win_host.h"
#include "wptessik_library.h"

namespace wpt {

// A page as the object described it to the shell, copied while wpInsertSettingsPage ran.
struct InsertedPage {
    PAGEINFO info;
    std::string name; // the text pszName pointed at, "(null)" for none
};

class PagesTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    ULONG Flags() const;
    void SetFlags(ULONG ulFlags) const;
    // The key code stored in the user profile, with the size of the entry.
    static std::pair<ULONG, ULONG> StoredKey();

    // Opens the settings notebook and keeps what the object told the shell about its pages.
    HWND OpenSettings();
    std::vector<win::host::NotebookPage> Pages() const;
    // Turns the notebook to page 1 or page 2 of the "Folder" tab; the page's window.
    HWND TurnToFolderPage(int page);
    // Closes the notebook as the user closes its frame.
    void CloseSettings();
    // A window of page 1 or page 2 made from what the object told the shell, outside any
    // notebook and without opening the object; WM_CLOSE ends it.
    HWND LoadPage(int page) const;

    WPTessikLibrary lib;
    WPTessik *obj = nullptr;
    HWND frame = 0;
    HWND notebook = 0;
    std::vector<InsertedPage> inserted;
    // The database that holds the user profile and the stored objects.
    std::string database;

  private:
    std::filesystem::path dir_;
};

// The window data the pages keep in QWL_USER: a byte count first, then the object, and for the
// option page the page's copy of the flags, laid out as this host lays out such records.
struct OptionPageRecord {
    USHORT cb;
    WPTessik *somSelf;
    ULONG ulFlags;
};
struct KeyPageRecord {
    USHORT cb;
    WPTessik *somSelf;
};

// The child of `hwnd` that shows `text`, 0 when there is none.
HWND ChildWithText(HWND hwnd, const std::string &text);
// The names of the recorded calls, in order.
std::vector<std::string> Names(const std::vector<spy::Call> &calls);
// How many times a method of `obj` was resolved through `token` since recording started.
std::size_t Resolutions(SOMObject *obj, somMToken token);

} // namespace wpt
