// What the model and its screens know of the desktop's file manager: whether it offers this application's commands,
// and the two ways to change that.
#pragma once

namespace pellam {

// One serves the whole application; the shell makes the real one and hands it to the model through its services.
// Main thread only.
class FileManagerReach
{
public:
    virtual ~FileManagerReach() = default;

    // Whether the desktop's file manager offers this application's commands: its module or current action files
    // are in place.
    [[nodiscard]] virtual bool enabled() const = 0;
    // Puts the user's own action files in place, replacing older ones. False, with a log line, when one couldn't
    // be written; then what was there stays.
    virtual bool turnOn() = 0;
    // Opens the folder that holds the action files in the file manager.
    virtual void manage() = 0;
};

// One that only keeps what it was asked, for the model and its tests.
class RecordingFileManager final : public FileManagerReach
{
public:
    [[nodiscard]] bool enabled() const override { return on; }
    bool turnOn() override
    {
        ++turnedOn;
        on = true;
        return true;
    }
    void manage() override { ++managed; }

    bool on = false;
    int turnedOn = 0;
    int managed = 0;
};

} // namespace pellam
