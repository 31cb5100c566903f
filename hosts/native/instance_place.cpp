// instance_place.cpp: finds and checks the rendezvous folder. Every folder on the way must be
// root's or this user's and closed to others' writes (or sticky, as /tmp is), and the last one
// this user's alone, so no other user can plant, swap or watch anything the rendezvous uses.
#include "hosts/native/instance_place.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantrel::win {
namespace {

std::string Describe(const std::string& path, const char* what) {
    return path + " " + what;
}

// Each folder from the root down to `path` (symbolic links resolved) is safe from other users.
bool SafeAncestors(const std::string& path, std::string& problem) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        problem = Describe(path, "cannot be reached") + " (" + std::strerror(errno) + ")";
        return false;
    }
    std::string walk = resolved;
    std::vector<std::string> parts{"/"};
    for (std::size_t end = walk.find('/', 1); end != std::string::npos;
         end = walk.find('/', end + 1)) {
        parts.push_back(walk.substr(0, end));
    }
    if (walk != "/") {
        parts.push_back(walk);
    }
    for (const std::string& part : parts) {
        struct stat st;
        if (lstat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            problem = Describe(part, "is not a folder");
            return false;
        }
        if (st.st_uid != 0 && st.st_uid != geteuid()) {
            problem = Describe(part, "belongs to another user");
            return false;
        }
        if ((st.st_mode & 022) != 0 && (st.st_mode & S_ISVTX) == 0) {
            problem = Describe(part, "can be changed by other users");
            return false;
        }
    }
    return true;
}

// The folder itself: made when missing, then this user's alone, and a real folder.
bool PrivateFolder(const std::string& folder, std::string& problem) {
    bool made = mkdir(folder.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) {
        problem = Describe(folder, "cannot be made") + " (" + std::strerror(errno) + ")";
        return false;
    }
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        struct stat st;
        if (lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            problem = Describe(folder, "is a symbolic link");
        } else if (e == ENOTDIR) {
            problem = Describe(folder, "is not a folder");
        } else {
            problem = Describe(folder, "cannot be opened") + " (" + std::strerror(e) + ")";
        }
        return false;
    }
    if (made) {
        fchmod(fd, 0700); // whatever the umask took away or left
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    close(fd);
    if (!ok || !S_ISDIR(st.st_mode)) {
        problem = Describe(folder, "is not a folder");
        return false;
    }
    if (st.st_uid != geteuid()) {
        problem = Describe(folder, "belongs to another user");
        return false;
    }
    if ((st.st_mode & 0777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof(mode), "%04o", static_cast<unsigned>(st.st_mode & 07777));
        problem = Describe(folder, "is open to other users (mode ") + mode + ")";
        return false;
    }
    return true;
}

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

InstancePlace FindInstancePlace() {
    InstancePlace place;
    std::string base = FromEnvironment("XDG_RUNTIME_DIR");
    std::string name = "vantrel";
    if (base.empty()) {
        base = FromEnvironment("TMPDIR");
        if (base.empty() || base[0] != '/') {
            base = "/tmp";
        }
        name = "vantrel-" + std::to_string(geteuid());
    } else if (base[0] != '/') {
        place.problem = "XDG_RUNTIME_DIR (" + base + ") is not an absolute path";
        return place;
    }
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    std::string folder = (base == "/" ? "" : base) + "/" + name;
    if (folder.size() + 1 + kLongestRendezvousName >= sizeof(sockaddr_un{}.sun_path)) {
        place.problem = Describe(folder, "is too long a path for a socket");
        return place;
    }
    if (!SafeAncestors(base, place.problem) || !PrivateFolder(folder, place.problem)) {
        return place;
    }
    place.folder = folder;
    return place;
}

} // namespace vantrel::win
