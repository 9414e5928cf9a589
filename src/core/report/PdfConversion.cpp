#include "report/PdfConversion.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "russian/Cp1251.h"

extern char** environ;

namespace kadrotch {

std::filesystem::path FindPdfConverter() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const std::filesystem::path candidate =
        std::filesystem::path(folder.empty() ? "." : folder) / PdfConverterProgram;
    if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate))
      return candidate;
    start = end + 1;
  }
  return {};
}

std::vector<std::string> PdfConversionArguments(const std::filesystem::path& profileDir,
                                                const std::filesystem::path& outDir,
                                                const std::vector<std::filesystem::path>& files) {
  std::vector<std::string> args = {"-env:UserInstallation=file://" + profileDir.string(),
                                   "--headless",
                                   "--norestore",
                                   "--convert-to",
                                   "pdf",
                                   "--outdir",
                                   outDir.string()};
  for (const std::filesystem::path& file : files) args.push_back(file.string());
  return args;
}

std::filesystem::path PdfOf(const std::filesystem::path& document,
                            const std::filesystem::path& outDir) {
  return outDir / document.filename().replace_extension(".pdf");
}

std::string PdfConverterMissingText() {
  return std::string(
      "Для сохранения в PDF нужен LibreOffice (программа soffice), но он не установлен. "
      "Установите его командой: sudo apt-get install libreoffice-writer"_cp);
}

bool ConvertToPdf(const std::vector<std::filesystem::path>& files,
                  const std::filesystem::path& outDir, std::string& error) {
  const std::filesystem::path program = FindPdfConverter();
  if (program.empty()) {
    error = PdfConverterMissingText();
    return false;
  }
  std::string profileTemplate =
      (std::filesystem::temp_directory_path() / "kadrotch-pdf-XXXXXX").string();
  if (!::mkdtemp(profileTemplate.data())) {
    error = std::string("Невозможно создать каталог: "_cp) + profileTemplate;
    return false;
  }
  const std::filesystem::path profile = profileTemplate;
  std::vector<std::string> args = PdfConversionArguments(profile, outDir, files);
  args.insert(args.begin(), program.string());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // The converter's chatter goes nowhere; its outcome is the PDFs it leaves.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  const bool ran = spawned == 0 && ::waitpid(pid, &status, 0) == pid;
  std::error_code ec;
  std::filesystem::remove_all(profile, ec);
  if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = std::string("LibreOffice не смог преобразовать документы в PDF"_cp);
    return false;
  }
  std::string missing;
  for (const std::filesystem::path& file : files)
    if (!std::filesystem::is_regular_file(PdfOf(file, outDir), ec))
      missing += (missing.empty() ? "" : ", ") + PathText(PdfOf(file, outDir));
  if (!missing.empty()) {
    error = std::string("Не создан файл PDF: "_cp) + missing;
    return false;
  }
  return true;
}

}  // namespace kadrotch
