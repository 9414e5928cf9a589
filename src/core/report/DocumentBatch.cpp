/*
 * Compiles a batch of assessment files into documents in one output folder. Each file is read by
 * the given reader, its template is chosen and fetched through a cache kept for the batch, and the
 * compiled document is handed to a TDocumentFolder under its archive stem. Every write goes into
 * one TFileBatch, which is flushed once after the loop. A failing file is recorded with its
 * message and the loop goes on, and the progress callback can stop the loop before any file.
 */
#include "report/DocumentBatch.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>

#include "meritsheet/AssessmentFile.h"
#include "meritsheet/SheetAssessment.h"
#include "report/DocumentArchive.h"
#include "report/Editor.h"
#include "russian/Cp1251.h"
#include "shell/FileUtil.h"

namespace kadrotch {

namespace {

// Templates read once per batch; a failed read is remembered too.
class TTemplateCache {
 public:
  explicit TTemplateCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // A name is read from disk only the first time. A failed or oversized read stores an empty
  // optional, so later calls for that name return nullptr without reading again. The returned
  // pointers stay valid for the cache's life, since std::map never moves its elements.
  const TPreparedTemplate* Get(const std::string& name) {
    auto it = texts_.find(name);
    if (it == texts_.end()) {
      std::optional<TPreparedTemplate> text;
      std::string bytes;
      if (ReadFileBytes(Path(name), bytes, kMaxTemplateFileSize)) text.emplace(std::move(bytes));
      it = texts_.emplace(name, std::move(text)).first;
    }
    return it->second ? &*it->second : nullptr;
  }

  std::filesystem::path Path(const std::string& name) const { return dir_ / (name + ".rtf"); }

 private:
  std::filesystem::path dir_;
  std::map<std::string, std::optional<TPreparedTemplate>> texts_;
};

}  // namespace

TBatchResult CompileBatch(const std::vector<std::filesystem::path>& files,
                          const TBatchOptions& options, const TAssessmentReader& read,
                          const TBatchProgress& progress) {
  TBatchResult result;
  TTemplateCache templates(options.TemplatesDir);
  TDocumentFolder output(options.OutputDir);
  TFileBatch written;
  const TCompileOptions& compile = options.Compile;
  // One for all the files: the reader may read the next over its memory.
  TAssessment assessment;

  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path& file = files[i];
    // The callback is asked before file i is read, so a false return leaves that file and all
    // later ones out of every list in the result.
    if (progress && !progress(i, files.size(), file)) {
      result.Cancelled = true;
      break;
    }
    auto fail = [&](std::string message) { result.Failures.push_back({file, std::move(message)}); };
    const TReadOutcome outcome = read(file, assessment);
    if (!outcome.Ok()) {
      fail(outcome.Message);
      continue;
    }
    // A choice set in the batch options overrides the one stored in the assessment.
    const std::string name =
        TemplateName(compile.Kind, options.Recommendations.value_or(assessment.Recommendations),
                     options.Participation.value_or(assessment.Participation));
    const TPreparedTemplate* templateText = templates.Get(name);
    if (!templateText) {
      fail(std::string("Невозможно прочесть шаблон: "_cp) + PathText(templates.Path(name)));
      continue;
    }
    const std::string stem = ArchiveStem(assessment.Worker, compile.Kind, compile.Marks,
                                         compile.Today, output.NameMax());
    TKeptDocument kept;
    try {
      // If memory runs out, kept keeps its Failed outcome, and only the file name it would have
      // had is filled in for the message.
      kept = output.Keep(stem, CompileDocument(*templateText, assessment, compile), &written);
    } catch (const std::bad_alloc&) {
      kept.File = options.OutputDir / PathFromText(stem + ".rtf");
    }
    if (kept.Outcome == TKept::Written)
      result.Written.push_back(std::move(kept.File));
    else if (kept.Outcome == TKept::Unchanged)
      result.Unchanged.push_back(std::move(kept.File));
    else
      fail(std::string("Невозможно создать файл отчёта: "_cp) + PathText(kept.File));
  }
  // A failed flush is reported once for the whole folder, and only when something was written in
  // this run.
  if (!written.Flush() && !result.Written.empty())
    result.Failures.push_back(
        {options.OutputDir, std::string("Документы могли не сохраниться на диске: "_cp) +
                                PathText(options.OutputDir)});
  return result;
}

TAssessmentReader TableMatchingReader(const TQualitiesTable& table) {
  // The table's keys made once for all the files the reader is given.
  const auto matcher = std::make_shared<const TTableMatcher>(table);
  // Each file read over the memory of the one before.
  const auto space = std::make_shared<TAssessmentReadSpace>();
  // The lambda holds the shared pointers, so every copy of the reader shares one matcher and one
  // read space.
  return [matcher, space](const std::filesystem::path& file, TAssessment& out) {
    return matcher->ReadAssessment(file, out, *space);
  };
}

std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder,
                                                      const std::string& extension) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Only the found extension is lowercased, so extension must be passed in lowercase with its
    // dot: ".ocn" then matches "A.OCN". A listing error ends the loop quietly and keeps the files
    // found so far.
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == extension && !it->is_directory(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace kadrotch
