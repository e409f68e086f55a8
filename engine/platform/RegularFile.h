#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Reading and writing the files a player or a script names (the save, a level file, a
/// scripted input, a trace). Only a regular file is read, and only up to a cap, so a
/// device, a pipe or a huge file gives a message instead of a hang or an allocation
/// failure. Writes check every step, so a full disk or a missing folder is reported.
class RegularFile {
public:
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    struct Text {
        Status status = Status::Unreadable;
        std::string text;    ///< the whole file when `status` is Ok
        std::string reason;  ///< what went wrong, in words ("" when Ok)
        bool Ok() const { return status == Status::Ok; }
    };

    /// The whole of `path` when it is a regular file (links followed) of at most
    /// `maxBytes`. Never blocks on a pipe or a device: they are refused unopened.
    static Text Read(const std::string& path, size_t maxBytes);

    /// Writes `data` to `path` (created or truncated; devices such as /dev/stdout work
    /// too) and closes it; false with `reason` set when any step fails.
    static bool Write(const std::string& path, std::string_view data, std::string* reason = nullptr);

    /// A byte count in words: "256 KiB", "4 MiB".
    static std::string SizeInWords(size_t bytes);
};

}  // namespace engine
