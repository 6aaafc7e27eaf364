// Vintrel's regex engine for library users: include this one header and link
// vintrel_engine.
//
//   auto re = engine::Regex::Create();
//   re->CompileUtf16(u"(\\d+)-(?<word>\\w+)", engine::IGNORE_CASE);
//   for (const auto& m : re->SearchAllUtf16(u"12-ab 3-c"))
//     use(m->GetMatchStart(), m->GetMatchEnd(), m->GetGroupTextUtf16(1));
//
// Texts go in and out either as UTF-16 (the *Utf16 entry points) or as narrow
// text in code page 936 (GBK). Positions are UTF-16 code units. Every pattern
// that is not empty compiles; malformed syntax is matched the way the compiler
// reads it, never reported as an error. See engine/regex.h for the details.
//
// Replacing every match (the template syntax is in engine/replace.h):
//
//   engine::Replacement with;
//   engine::TemplateProblem problem;
//   if (!with.Prepare(*re, u"[$1]", &problem)) report(problem.message);
//   engine::ReplaceResult r = re->ReplaceUtf16(subject, with);
//   // r.text, and r.spans: where each replacement lies in r.text
#pragma once

#include "engine/flags.h"
#include "engine/regex.h"
#include "engine/replace.h"
#include "engine/search_control.h"
