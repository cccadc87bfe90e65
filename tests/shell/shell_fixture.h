// A fresh desktop for each test: an object store in a temporary directory, the object runtime
// and the test class. Objects made through the fixture are released when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/shell_host.h"
#include "test_program_class.h"

namespace wpt {

class ShellTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new stored object of the test class (or of `cls`); fails the test when there is none.
    WPObject *Create(const char *title, const char *setup = "", SOMClass *cls = nullptr);
    WPObject *Restore(shell::ObjectId id);
    // Releases an object made through the fixture before the test ends.
    void Release(WPObject *obj);

    std::filesystem::path dir_;
    std::string database_;

  private:
    std::vector<WPObject *> objects_;
};

} // namespace wpt
