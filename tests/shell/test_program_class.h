// WPTestProgram: a small program-object class built the way a class library builds its classes,
// derived from WPProgram, so the shell's tests see their overrides run. It keeps one long value
// (its flags) saved under the class-name string kTestClassKey, key 1, and adds one settings page
// from the dialog template IDD_TESTPAGE of the module set with SetTestPageModule.
#pragma once

#include <string>
#include <vector>

#include "shell/wpobject.h"

namespace wpt {

inline constexpr char kTestClassName[] = "WPTestProgram";
inline constexpr char kTestClassKey[] = "TestProgram";
inline constexpr char kTestPageTab[] = "Test";

// Builds the class once per process; the class object.
SOMClass *TestProgramClass();

ULONG TestFlags(WPObject *obj);
void SetTestFlags(WPObject *obj, ULONG flags);

// The module whose dialog template the class's page uses (0 until set).
void SetTestPageModule(HMODULE hmod);

// What the class's page dialog procedure did, in order: "WM_INITDLG" (it took a block from the
// object given as creation parameter), "WM_CLOSE" (it gave the block back), or "WM_CLOSE without
// the object" when the object no longer knew the block.
std::vector<std::string> &TestPageEvents();

} // namespace wpt
