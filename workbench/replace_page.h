// The replace page: a template box, the pattern and options of the work page
// (read only), and a read-only preview of the whole subject with every match
// replaced, each replacement highlighted in the work page's two colours. The
// preview is made on the match run's workers (match_run.h) and shown only
// while the page is; its copy and apply buttons use the last one shown.
// The template is written through to config.ini (key Replace) like the pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workbench/engine_api.h"

namespace workbench {

// A preview as a worker makes it.
struct PreviewRun {
  std::string templateText;  // in: GBK, as the template box held it
  bool templateOk = false;
  engine::TemplateProblem problem;
  std::string text;                  // GBK, CR LF
  std::vector<int> starts, lengths;  // each replacement in box positions
};

// On a worker: the subject with `matches` (of `regex`, over `subject`) replaced.
void MakePreview(const engine::Regex& regex, std::u16string_view subject, const engine::SearchResults& matches,
                 PreviewRun& preview);

// Window thread.
std::string TemplateBoxText();
// The page shows and its preview is not the one for the present inputs.
bool PreviewWanted();
// A run's preview (dropped when the template has changed since the run began).
void ShowPreview(PreviewRun& preview, bool stopped);
// With no pattern or no subject: the subject as it is.
void ShowUnreplacedPreview();
// A preview run is under way; `counts` its progress, empty at its start.
void ShowPreviewProgress(const std::string& counts);
// The pattern, the subject or the options changed: the preview is out of date.
void NotePreviewInputsChanged();
// The template box's restore at start (key Replace) and its edits.
void RestoreTemplate();
void OnTemplateBoxChanged();
// The window's "替换" button: the replace page, or back to the work page.
void OnReplaceButtonClicked();
void OnReplaceButtonHover(int flag);
// Whenever another page is shown: the button reads "替换" again.
void NoteReplacePageLeft();
void OnCopyResultClicked();
void OnApplyResultClicked();

}  // namespace workbench
