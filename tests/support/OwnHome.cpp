// Every test program runs in a home of its own: what Qt and the libraries it loads
// keep for the user (the file dialog's history and last folder, font caches) go
// into a fresh folder that goes with the program, so a run leaves the user's home
// alone and no run starts from what an earlier one left there. Set while the
// program loads, before anything reads these variables.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class OwnHome {
public:
    OwnHome()
    {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/zelvora-home-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();  // a test program must not fall back on the user's home
        home_ = pattern;
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home_ + "/.cache").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ + "/.local/share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home_ + "/.local/state").c_str(), 1);
    }
    ~OwnHome()
    {
        std::error_code ignored;  // a folder left in the temporary folder harms nothing
        std::filesystem::remove_all(home_, ignored);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

private:
    std::string home_;
};

const OwnHome ownHome;

}  // namespace
