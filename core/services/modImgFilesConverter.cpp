// The external image converter: ImageMagick's command-line converter, which
// lies in the program folder as "convert.exe".
#include "core/services/modImgFiles.h"

#include "core/model/clsImageTypes.h"
#include "core/services/clsCMD.h"
#include "core/services/clsFS.h"
#include "core/services/modGlobal.h"
#include "core/services/modImgUtils.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/RunTimeError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace modImgUtils {

namespace {

constexpr const char* ConverterName = "convert.exe";

// A failure of the conversion, and why.
struct Failure {
    std::string reason;
};

[[noreturn]] void fail(const std::string& detail) { throw Failure{detail}; }

[[noreturn]] void failNumbered(int number, const std::string& description) {
    fail("ConvertImage - (" + std::to_string(number) + ") " + description);
}

[[noreturn]] void failNumbered(ErrorNumber number, const std::string& detail) {
    failNumbered(static_cast<int>(number), standardErrorDescription(static_cast<int>(number)) + ": " + detail);
}

// The type name of the table that the text names (any case); fails for none.
std::string tableTypeName(const std::string& name, const std::string& what) {
    clsImageTypes types;
    const std::string typeName = types.TypeName(types.NameType(name));
    if (typeName.empty())
        failNumbered(ErrorNumber::InvalidProcedureCall, "no image type for " + what);
    return typeName;
}

// Shows that a file can be made at the target's name: creates it, writes its
// own name into it and removes it again.
void probeTarget(const std::string& target) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        failNumbered(ErrorNumber::PathFileAccessError, target + " (" + std::strerror(errno) + ")");
    const ssize_t written = ::write(fd, target.data(), target.size());
    ::close(fd);
    if (written <= 0)
        fail("ConvertImage - Unable to create intermediate image: " + target);
    fs::remove(target);
}

// Runs the converter: the source read in its own type and the target written
// in the format, each named with an explicit type prefix, so that nothing in
// a file name is read as converter syntax. The source is reached through a
// link of a plain name in the private folder for the same reason.
void runConverter(const fs::path& converter, const fs::path& folder, const std::string& source,
                  const std::string& sourceType, const std::string& target, const std::string& format,
                  int32_t timeoutMs) {
    const fs::path link = folder / ("source." + GetImageExtension(source));
    fs::create_symlink(fs::absolute(source), link);
    clsCMD command;
    command.timeout(timeoutMs);
    command.CMDline(converter.string());
    command.Arguments({sourceType + ":" + link.string(), format + ":" + target});
    command.Wait(true);
    command.Terminate(true);
    command.Run();
    const int32_t error = command.Error;
    const std::string errorText = command.ErrorText;
    fs::remove(link);
    if (error != 0)
        failNumbered(error, errorText);
}

// The conversion's steps; the caller removes the private folder after a
// failure.
std::string convert(const std::string& source, const std::string& format, int32_t timeoutMs,
                    std::optional<fs::path>& folder) {
    const std::string targetType = tableTypeName(format, "the format " + format);
    std::string reason;
    folder = platform::createPrivateFolder(modGlobal::TemporaryFolder(), "Zbs", &reason);
    if (!folder)
        failNumbered(ErrorNumber::PathFileAccessError, reason);
    std::string folderText = folder->string();
    const std::string reserved = clsFS().GetTempFile(folderText);
    if (reserved.empty())
        failNumbered(ErrorNumber::PathFileAccessError, folderText);
    const std::string target = reserved.substr(0, reserved.rfind('.') + 1) + format;
    probeTarget(target);

    const fs::path converter = platform::programFolder() / ConverterName;
    if (!fs::exists(converter))
        fail(" ConvertImage - Missing image processor.");
    const std::string sourceType = tableTypeName(GetImageExtension(source), source);
    runConverter(converter, *folder, source, sourceType, target, targetType, timeoutMs);

    if (!fs::exists(target))
        failNumbered(ErrorNumber::FileNotFound, target);
    if (fs::file_size(target) == 0)
        fail("ConvertImage - Image conversion failed.");
    fs::remove(reserved);
    modGlobal::Delay(100);
    return target;
}

} // namespace

platform::Outcome<std::string> ConvertImage(const std::string& source, const std::string& format, int32_t timeoutMs) {
    std::optional<fs::path> folder;
    std::string failure;
    try {
        return platform::Outcome<std::string>::Done(convert(source, format, timeoutMs, folder));
    } catch (const Failure& f) {
        failure = f.reason;
    } catch (const RunTimeError& error) {
        failure = "ConvertImage - (" + std::to_string(error.number()) + ") " + error.description();
    } catch (const fs::filesystem_error& error) {
        failure = "ConvertImage - (" + std::to_string(static_cast<int>(ErrorNumber::PathFileAccessError)) + ") " +
                  error.what();
    }
    if (folder) {
        std::error_code ignored;
        fs::remove_all(*folder, ignored);
    }
    return platform::Outcome<std::string>::Failed(failure);
}

void DeleteConvertedImage(const std::string& converted) {
    std::error_code ignored;
    fs::remove(converted, ignored);
    fs::remove(fs::path(converted).parent_path(), ignored); // only when it is empty
}

} // namespace modImgUtils
