#pragma once
// Failure injection for the last step of a save: while a FailingRename lives,
// every rename() in this process fails (EIO) without touching either file, as
// when the disk goes away just before the new file takes the old one's name.
// The test programs define rename() themselves (FailingRename.cpp): the
// calls of the Qt library and of the program's own code come to it.

class FailingRename {
public:
    FailingRename();
    ~FailingRename();
    FailingRename(const FailingRename &) = delete;
    FailingRename &operator=(const FailingRename &) = delete;

    /// How many renames failed while this object lived.
    static int failedCount();
};
