// The private X server's start: an Xvfb that never says it is ready is given up on in time.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "x11drv/private_server.h"

namespace {

TEST(PrivateServer, AnXvfbThatNeverSaysItIsReadyIsGivenUpOnWithinItsLimit)
{
    // An "Xvfb" that keeps the display-number pipe open and writes nothing.
    char folder[] = "/tmp/wpt-fake-xvfb-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string fake = std::string(folder) + "/Xvfb";
    std::ofstream(fake) << "#!/bin/sh\nexec sleep 600\n";
    chmod(fake.c_str(), 0700);
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (std::string(folder) + ":" + path).c_str(), 1);

    auto began = std::chrono::steady_clock::now();
    std::string error;
    auto server = x11drv::PrivateServer::Start(error);
    auto took = std::chrono::steady_clock::now() - began;

    setenv("PATH", path.c_str(), 1);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(server, nullptr);
    EXPECT_EQ(error, "Xvfb did not start");
    EXPECT_LT(took, std::chrono::seconds(25));
}

} // namespace
