// output_paths.cpp: telling whether two paths of a run name one file. A path is normalised by
// resolving its folder (the file itself may not exist yet); existing files are also compared by
// device and inode, which sees hard links and symbolic links alike.
#include "app/output_paths.h"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace vantrel {
namespace {

struct Where {
    std::string normal; // the resolved folder and the name, or the path as given
    std::string folder; // the resolved folder
    std::string name;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

Where Locate(const std::string& path) {
    Where w;
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    w.name = slash == std::string::npos ? path : path.substr(slash + 1);
    char resolved[PATH_MAX];
    w.folder = realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
    w.normal = w.folder + "/" + w.name;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        w.exists = true;
        w.device = st.st_dev;
        w.inode = st.st_ino;
    }
    return w;
}

bool Same(const Where& a, const Where& b) {
    return a.normal == b.normal ||
           (a.exists && b.exists && a.device == b.device && a.inode == b.inode);
}

// "000001.png" and the like: the names the frames folder fills.
bool FrameName(const std::string& name) {
    if (name.size() < 10 || name.compare(name.size() - 4, 4, ".png") != 0) {
        return false;
    }
    for (std::size_t i = 0; i + 4 < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

bool CheckRunFiles(const std::vector<RunFile>& files, std::string& error) {
    std::vector<Where> where;
    for (const RunFile& f : files) {
        where.push_back(f.path.empty() ? Where{} : Locate(f.path));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (files[i].path.empty() || files[j].path.empty()) {
                continue;
            }
            const char* role = i == 0 ? "reads" : "writes";
            if (Same(where[i], where[j])) {
                error = std::string("'") + files[j].flag + "' would write the file that '" +
                        files[i].flag + "' " + role + " (" + files[j].path + ")";
                return false;
            }
            // A file inside the frames folder that a frame would replace.
            for (auto [folder, file] : {std::pair{i, j}, std::pair{j, i}}) {
                if (files[folder].folder && !files[file].folder &&
                    where[file].folder == Locate(files[folder].path + "/.").folder &&
                    FrameName(where[file].name)) {
                    error = std::string("'") + files[file].flag + "' (" + files[file].path +
                            ") is one of the pictures '" + files[folder].flag + "' writes";
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace vantrel
