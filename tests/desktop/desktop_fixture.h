// A new desktop in a directory of its own for each test, driven through separate wpdesk
// processes, and what its database holds, read with SQLite.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "wpdesk_process.h"

namespace wpt
{

class DesktopTest : public ::testing::Test
{
  protected:
    std::string Dir() const { return scratch_.Path().string(); }
    std::string Database() const { return Dir() + "/desktop.db"; }

    // wpdesk --desktop DIR ARGS...
    Outcome Run(std::vector<std::string> args, const std::string &input = {});
    // Creates a WPTessik object in "Programs"; fails the test when it cannot.
    void Create(const std::string &title, const std::string &setup = "EXENAME=true");

    // Titles the object `from` `to` straight in the database, as a desktop of an earlier wpdesk
    // may hold titles that wpdesk refuses today.
    void Retitle(const std::string &from, const std::string &to) const;

    // The four bytes of the folder-closing key entry in the user profile, if there is one.
    std::optional<std::string> KeyEntry() const;
    // Where the folder's window was left, as the user profile holds it, if it holds it.
    std::optional<std::string> PlaceEntry(const std::string &folder) const;
    // The folder-close flags stored for the object, if any are.
    std::optional<std::string> StoredFlags(const std::string &title) const;

    ScratchDir scratch_;
};

bool Contains(const std::string &text, const std::string &part);
// The open shown in `out` closed the window of the folder "Programs".
bool ProgramsClosed(const std::string &out);
// Drops the file's last byte, as a copy cut short does.
void CutLastByte(const std::string &file);
// Four bytes, least significant first.
std::string Bytes(unsigned value);

} // namespace wpt
