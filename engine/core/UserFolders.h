#pragma once
// The user's folders of the game, found one way for everything that keeps files of its own
// (the preference store, the service stand-ins, the tools): the XDG base directories, each with
// the game's own subfolder "runewick".
//
//   Data()   what the player owns: $XDG_DATA_HOME/runewick, else $HOME/.local/share/runewick.
//   State()  what the game logs for itself: $XDG_STATE_HOME/runewick, else
//            $HOME/.local/state/runewick.
//   Cache()  what may be fetched again at any time (remote answers): $XDG_CACHE_HOME/runewick,
//            else $HOME/.cache/runewick.
//
// An XDG variable that is unset, empty or a relative path is ignored, as the base-directory
// rules say (a relative one would make the folder depend on the working directory). Each
// answer is computed at the call, so tests may point the variables at a folder of their own;
// an empty path means neither the variable nor $HOME is usable. Nothing is created here:
// Ensure() makes a folder when a writer needs it.

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class UserFolders {
public:
    static constexpr std::string_view AppFolderName = "runewick";

    static std::filesystem::path Data();
    static std::filesystem::path State();
    static std::filesystem::path Cache();

    // Creates the folder with its parents; false when it is not a folder afterwards.
    static bool Ensure(const std::filesystem::path& folder);

    // Replaces the file's content so that a crash at any moment leaves the old content or the
    // new one, never a mix: a temporary file beside it ("<file>.tmp") is written and flushed
    // to the disk, renamed over the file, and the rename flushed too. False (with the reason)
    // when any step failed; the file is then as it was.
    static bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                                std::string* reason = nullptr);

    // Whether writes are made to survive a crash: WriteFileAtomic as above, and the preference
    // store's synchronous commits (read when the store opens its file). On, unless a tool that
    // plays on a throwaway profile (a temporary folder it removes at its end) turns it off: a
    // crash there loses nothing worth keeping, and the waits for the disk are most of the
    // tool's time on a busy disk. Off, WriteFileAtomic overwrites the file in place and
    // flushes nothing; what is read back afterwards is the same. The game never turns it off.
    static void SetDurableWrites(bool durable);
    static bool DurableWrites();

    // Renames a damaged file to the first free "<file>.corrupt-<n>" (n from 1), so that what
    // the player owned is kept for recovery by hand and a fresh file can take its place.
    // Answers the new name; empty when the file could not be renamed.
    static std::filesystem::path MoveAside(const std::filesystem::path& file);
};

} // namespace eng
