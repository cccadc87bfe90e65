// Commits to the desktop's database by any process, as a descriptor that becomes readable: the
// screen's folder windows then show what the store holds now, without polling it.
#pragma once

#include <filesystem>
#include <memory>

namespace desktop::screen {

class StoreChanges {
  public:
    // Watches the database files in the desktop's directory; nothing when the system cannot.
    static std::unique_ptr<StoreChanges> Watch(const std::filesystem::path &directory);
    ~StoreChanges();
    StoreChanges(const StoreChanges &) = delete;
    StoreChanges &operator=(const StoreChanges &) = delete;

    int Descriptor() const { return fd_; }
    // Whether the database was written since the last call; reads what the descriptor holds.
    bool Changed();

  private:
    explicit StoreChanges(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace desktop::screen
