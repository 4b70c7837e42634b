#include "services/common/Archive.h"

#include "platform/os/process.h"

namespace zido {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

int PackFolder(const std::string& hostArchive, const std::string& hostFolder) {
    // -e stores the names without their folder, -y answers every question.
    return os::RunAndWait(std::string(kArchiverProgram) + " a -e -y " + Quoted(hostArchive) + " " +
                          Quoted(WithSlash(hostFolder) + "*"));
}

int UnpackArchive(const std::string& hostArchive, const std::string& hostFolder) {
    return os::RunAndWait(std::string(kArchiverProgram) + " e " + Quoted(hostArchive) + " " +
                          Quoted(WithSlash(hostFolder)) + " -y");
}

}  // namespace zido
