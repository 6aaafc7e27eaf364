// vintrel-grep as users run it: arguments and standard input in, standard
// output, standard error and the exit status out.
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/utf8.h"
#include "vintrel/vintrel.h"

namespace {

// A status of -1 means the child did not exit normally, for instance because a signal killed it.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes a uniquely named folder under /tmp and removes it, with everything written into it, when
// the object is destroyed.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, which is why the template is a writable array
    // and not a string literal.
    char name[] = "/tmp/vintrel-grep-test-XXXXXX";
    path_ = mkdtemp(name);
  }
  // rm -rf deletes through the folder's own permissions, so files left with mode 0 are removed
  // too.
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  // Creates or truncates the file and returns its full path. A name such as "sub/b.c" needs its
  // folder made first.
  std::string Write(const std::string& name, const std::string& content) const {
    std::string path = path_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Whether the process has a handler for SIGINT (its SigCgt mask) and has
// spent a fifth of a second of CPU time, which puts it well into its search.
bool BusySearching(pid_t pid) {
  // In SigCgt the hex mask has bit SIGINT-1 set for a caught SIGINT. SIGINT is 2, so a mask of 0x2
  // sets catches. Before the handler is installed, a SIGINT would kill the child, giving status -1
  // instead of 130.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  bool catches = false;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) catches = (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces, so splitting starts after the last ')' and
  // its space, which makes the first field read field 3.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  // Fields 14 and 15 count user and system time in clock ticks. With 100 ticks a second, the
  // threshold is 20 ticks.
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);  // utime, stime
  return catches && ticks >= sysconf(_SC_CLK_TCK) / 5;
}

// Runs `program` with `args` in the folder `cwd` (empty: this one), `input`
// on standard input, in the C locale (GNU grep then reads bytes, as the
// tables expect), GREP_COLORS set to `colors` (null: unset). With
// `interrupt`, sends it one SIGINT once it is busy searching.
Outcome RunProgram(const char* program, const std::vector<std::string>& args, const std::string& input = "",
            const std::string& cwd = "", bool interrupt = false, const char* colors = nullptr) {
  // Each run gets its own folder for the three standard streams. The folder goes away when the run
  // returns, after stdout and stderr have been read.
  TempDir dir;
  std::string in = dir.Write("stdin", input), out = dir.path() + "/stdout", err = dir.path() + "/stderr";
  pid_t pid = fork();
  // In the child, the streams are redirected before chdir, so a relative cwd does not affect the
  // temp paths. As shells do, exit 126 marks a failed chdir and 127 a failed exec.
  if (pid == 0) {
    int fdIn = open(in.c_str(), O_RDONLY);
    int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fdIn, 0);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    // LC_ALL overrides LANG and every LC_* variable, so neither program sees the locale of the
    // test's environment.
    setenv("LC_ALL", "C", 1);
    if (colors) {
      setenv("GREP_COLORS", colors, 1);
    } else {
      unsetenv("GREP_COLORS");
    }
    // GREP_COLOR is unset as well, so a value inherited from the test's environment cannot reach
    // either program.
    unsetenv("GREP_COLOR");
    // argv[0] is the program as given; execvp searches PATH because a bare "grep" has no slash.
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(program, argv.data());
    _exit(127);
  }
  Outcome o;
  int status = 0;
  // Polls every 5 ms for up to 30 seconds. If the child never looks busy, the SIGINT is sent
  // anyway at the deadline.
  if (interrupt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!BusySearching(pid) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, SIGINT);
  }
  waitpid(pid, &status, 0);
  // A signal death leaves -1, which never equals 130; that is how an interrupt the child failed to
  // catch shows up.
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = ReadFile(out);
  o.err = ReadFile(err);
  return o;
}

// Runs vintrel-grep in the test's own folder with GREP_COLORS unset, so file arguments must be
// absolute or absent.
Outcome Grep(const std::vector<std::string>& args, const std::string& input = "", bool interrupt = false) {
  return RunProgram(VINTREL_GREP_PATH, args, input, "", interrupt);
}

// The files the tables search, written into a fresh folder per case.
class Fixture {
 public:
  Fixture() {
    dir_.Write("a.txt", "alpha\nbeta\ngamma alpha\n\ndelta\nalphabet\n");
    dir_.Write("c.txt", "no newline alpha");  // a last line without its break
    dir_.Write("crlf.txt", "x\r\nalpha\r\n");
    // The length 21 is given because a string built from a plain char pointer would stop at the
    // NUL. The NUL is what makes the file count as binary.
    dir_.Write("bin.dat", std::string("bin\0alpha\nmore alpha\n", 21));
    dir_.Write("empty.txt", "");
    dir_.Write("pats", "beta\ndelta\n");
    // The literal is split after \xFF so that the hex escape does not take in the "a" of "alpha"
    // as another hex digit.
    dir_.Write("inv.txt", "\xFF" "alpha\xFE\nplain\n");
    // sub has to exist before sub/b.c and sub/d.h can be written into it.
    mkdir((dir_.path() + "/sub").c_str(), 0700);
    dir_.Write("sub/b.c", "one\ntwo alpha\n");
    dir_.Write("sub/d.h", "alpha beta\n");
  }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

// Options that mean the same in GNU grep, run by both over the same files:
// standard output and exit status must agree (standard error names the
// program, so only its emptiness is compared).
struct SameAsGrepCase {
  // Arguments run from the fixture folder, so relative names appear the same in both outputs.
  std::vector<std::string> args;
  std::string input = "";
  // When null, GREP_COLORS is unset for both programs.
  const char* colors = nullptr;  // GREP_COLORS
};

// gtest prints a failing parameter with this, as an environment assignment followed by the command
// line.
void PrintTo(const SameAsGrepCase& c, std::ostream* os) {
  if (c.colors) *os << "GREP_COLORS=" << c.colors << ' ';
  for (const auto& a : c.args) *os << a << ' ';
}

class SameAsGnuGrep : public ::testing::TestWithParam<SameAsGrepCase> {};

TEST_P(SameAsGnuGrep, StdoutAndStatus) {
  const SameAsGrepCase& c = GetParam();
  Fixture files;
  // GNU grep runs first, so that a 127 from the failed exec can stop the case before our output is
  // compared.
  Outcome gnu = RunProgram("grep", c.args, c.input, files.path(), false, c.colors);
  ASSERT_NE(gnu.status, 127) << "GNU grep is not installed";
  Outcome ours = RunProgram(VINTREL_GREP_PATH, c.args, c.input, files.path(), false, c.colors);
  EXPECT_EQ(ours.out, gnu.out);
  EXPECT_EQ(ours.status, gnu.status);
  // Only the presence of stderr output is compared, because each program puts its own name in its
  // messages.
  EXPECT_EQ(ours.err.empty(), gnu.err.empty()) << ours.err << " / " << gnu.err;
}

using Args = std::vector<std::string>;

// Each entry runs once under GNU grep and once under vintrel-grep in the fixture folder. The last
// three give standard input, one of them through "-" next to a file.
INSTANTIATE_TEST_SUITE_P(
    Grep, SameAsGnuGrep,
    ::testing::Values(
        SameAsGrepCase{Args{"alpha", "a.txt"}},
        SameAsGrepCase{Args{"-n", "alpha", "a.txt", "c.txt"}},
        SameAsGrepCase{Args{"-c", "alpha", "a.txt", "c.txt", "empty.txt"}},
        SameAsGrepCase{Args{"-v", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-cv", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-w", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-x", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-i", "ALPHA", "a.txt"}},
        SameAsGrepCase{Args{"-o", "-P", "al\\w*", "a.txt"}},
        SameAsGrepCase{Args{"-on", "-P", "a\\w", "a.txt"}},
        SameAsGrepCase{Args{"-b", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-ob", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-l", "alpha", "a.txt", "c.txt", "sub/b.c", "empty.txt"}},
        SameAsGrepCase{Args{"-L", "alpha", "a.txt", "empty.txt", "crlf.txt"}},
        SameAsGrepCase{Args{"-L", "zzz", "a.txt"}},
        SameAsGrepCase{Args{"-rn", "alpha", "sub/b.c"}},
        SameAsGrepCase{Args{"-r", "two", "."}},
        SameAsGrepCase{Args{"-r", "alpha", "sub", "--include=*.c"}},
        SameAsGrepCase{Args{"-r", "alpha", "sub", "--exclude=*.h"}},
        SameAsGrepCase{Args{"-r", "two", ".", "--exclude-dir=sub"}},
        SameAsGrepCase{Args{"-m1", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-m", "1", "-c", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-A1", "-m1", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-A1", "beta", "a.txt"}},
        SameAsGrepCase{Args{"-B2", "delta", "a.txt"}},
        SameAsGrepCase{Args{"-C1", "-n", "-E", "^(beta|alphabet)$", "a.txt"}},
        SameAsGrepCase{Args{"-A1", "-n", "alpha", "a.txt", "c.txt"}},
        SameAsGrepCase{Args{"-1", "gamma", "a.txt"}},
        SameAsGrepCase{Args{"-q", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-q", "zzz", "a.txt"}},
        SameAsGrepCase{Args{"-q", "alpha", "missing", "a.txt"}},
        SameAsGrepCase{Args{"-s", "alpha", "missing", "a.txt"}},
        SameAsGrepCase{Args{"alpha", "missing", "a.txt"}},
        SameAsGrepCase{Args{"alpha", "sub"}},
        SameAsGrepCase{Args{"-H", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"-h", "alpha", "a.txt", "c.txt"}},
        SameAsGrepCase{Args{"alpha", "bin.dat"}},
        SameAsGrepCase{Args{"-a", "alpha", "bin.dat"}},
        SameAsGrepCase{Args{"-c", "alpha", "bin.dat"}},
        SameAsGrepCase{Args{"alpha", "empty.txt"}},
        SameAsGrepCase{Args{"-P", "alpha$", "crlf.txt"}},
        SameAsGrepCase{Args{"-c", "x", "crlf.txt"}},
        SameAsGrepCase{Args{"alpha", "inv.txt"}},
        SameAsGrepCase{Args{"-Zl", "alpha", "a.txt", "c.txt"}},
        SameAsGrepCase{Args{"-Z", "alpha", "a.txt", "c.txt"}},
        SameAsGrepCase{Args{"-z", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"--color=always", "-n", "alpha", "a.txt", "c.txt"}},
        SameAsGrepCase{Args{"--color=always", "-C1", "beta", "a.txt"}},
        SameAsGrepCase{Args{"--color=always", "-o", "-b", "ph", "a.txt"}},
        SameAsGrepCase{Args{"--color=always", "-c", "-H", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"--color=always", "-l", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"--color=never", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"--color=always", "-v", "-C1", "beta", "a.txt"}},  // matches marked in context
        SameAsGrepCase{Args{"--color=always", "-A1", "-e", "gamma", "-e", "^no", "a.txt", "c.txt"}},
        // GREP_COLORS: each part's color, empty ones, rv, ne, mt, and where a bad entry ends the reading
        SameAsGrepCase{Args{"--color=always", "-nb", "-A1", "beta", "a.txt", "c.txt"}, "",
                       "ms=04;32:fn=33:ln=34:bn=35:se=1;36"},
        SameAsGrepCase{Args{"--color=always", "-n", "-C1", "gamma", "a.txt"}, "", "sl=1:cx=2:mc=5"},
        SameAsGrepCase{Args{"--color=always", "-v", "-C1", "gamma", "a.txt"}, "", "sl=1:cx=2:mc=5:rv"},
        SameAsGrepCase{Args{"--color=always", "a", "crlf.txt"}, "", "sl=7"},  // the CR stays outside
        SameAsGrepCase{Args{"--color=always", "-H", "alpha", "a.txt"}, "", "ne:mt=4"},
        SameAsGrepCase{Args{"--color=always", "-H", "alpha", "a.txt"}, "", "ms=:fn=:se="},
        SameAsGrepCase{Args{"--color=always", "-Hn", "alpha", "a.txt"}, "", "fn=33:bogus=1:ms=1x:ln=34"},
        SameAsGrepCase{Args{"--color=always", "-o", "-b", "ph", "a.txt"}, "", "ms=7:sl=1"},
        SameAsGrepCase{Args{"-e", "beta", "-e", "delta", "a.txt"}},
        SameAsGrepCase{Args{"-f", "pats", "a.txt"}},
        SameAsGrepCase{Args{"-f", "empty.txt", "a.txt"}},
        SameAsGrepCase{Args{"-F", "a.b", "a.txt"}},
        SameAsGrepCase{Args{"-Fx", "alpha", "a.txt"}},
        SameAsGrepCase{Args{"", "a.txt"}},
        SameAsGrepCase{Args{"-c", "^", "a.txt"}},
        SameAsGrepCase{Args{"-v", "^$", "a.txt"}},
        SameAsGrepCase{Args{"-n", "beta"}, "alpha\nbeta\n"},
        SameAsGrepCase{Args{"-H", "--label=in", "beta", "-"}, "beta\n"},
        SameAsGrepCase{Args{"beta", "-", "a.txt"}, "beta\n"}));

// The text named by what labels the case in gtest's output. The status and out fields are the
// expected exit status and stdout, with the input fed on stdin.
struct GrepCase {
  const char* what;
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string out;
};

void PrintTo(const GrepCase& c, std::ostream* os) { *os << c.what; }

class GrepOutput : public ::testing::TestWithParam<GrepCase> {};

// No file arguments: input always comes from stdin, and stderr must stay empty.
TEST_P(GrepOutput, StatusAndStdout) {
  const GrepCase& c = GetParam();
  Outcome o = Grep(c.args, c.input);
  EXPECT_EQ(o.status, c.status);
  EXPECT_EQ(o.out, c.out);
  EXPECT_EQ(o.err, "");
}

// For "(a)(x)?" matching "a", the second group takes no part. It is reported with start and end -1
// and empty text.
const char kJsonTwoGroups[] =
    "{\"start\":0,\"end\":1,\"text\":\"a\",\"groups\":[{\"start\":0,\"end\":1,\"text\":\"a\"},"
    "{\"start\":-1,\"end\":-1,\"text\":\"\"}]}\n";

// Line mode: what GNU grep has no counterpart for, or means differently.
INSTANTIATE_TEST_SUITE_P(
    Lines, GrepOutput,
    ::testing::Values(
        GrepCase{"a line is selected by an empty match", {"x*"}, "abc\n", 0, "abc\n"},
        GrepCase{"-o lists SearchAll's matches", {"-o", "a*"}, "baaac\naab\n", 0, "aa\n"},
        GrepCase{"dot all has no line break to cross", {"--dot-all", "-c", "a.b"}, "a\nb\n", 1, "0\n"},
        GrepCase{"CR stays in the line", {"-c", "a$"}, "a\r\n", 1, "0\n"},
        GrepCase{"--crlf keeps CR out of the subject", {"--crlf", "a$"}, "a\r\nb\r\n", 0, "a\r\n"},
        GrepCase{"--crlf with --replace keeps the CR", {"--crlf", "--replace=[$0]", "a$"}, "a\r\n", 0, "[a]\r\n"},
        GrepCase{"right to left from each line's end", {"--right-to-left", "-o", "\\d+"}, "12 34\n5\n", 0, "34\n5\n"},
        GrepCase{"extended", {"--extended", "a b # comment"}, "ab\na b\n", 0, "ab\n"},
        GrepCase{"extended with -w keeps its wrapper", {"--extended", "-w", "a # x"}, "a\nab\n", 0, "a\n"},
        GrepCase{"-F under --extended keeps blanks", {"--extended", "-F", "a #b"}, "a #b\nab\n", 0, "a #b\n"},
        GrepCase{"several patterns' groups numbered in turn", {"-e", "(a)", "-e", "(b)", "--replace=$1$2."}, "ab\n", 0, "a.b.\n"},
        GrepCase{"replace", {"--replace=<$1>", "(\\w)\\w*"}, "ab cd\nee\n!\n", 0, "<a> <c>\n<e>\n"},
        GrepCase{"replace named group", {"--replace=${w}", "(?<w>b)+"}, "abbc\n", 0, "abc\n"},
        GrepCase{"replace -o prints only the replacements", {"-o", "--replace=$0$0", "\\d"}, "a1b2\n", 0, "11\n22\n"},
        GrepCase{"replace escapes", {"--replace=\\t$$", ","}, "a,b\n", 0, "a\t$b\n"},
        GrepCase{"replace with empty matches further on", {"--replace=|", "(?=b)"}, "ab\n", 0, "a|b\n"},
        GrepCase{"passthru prints every line", {"--passthru", "--replace=X", "b"}, "abc\nd\n", 0, "aXc\nd\n"},
        GrepCase{"passthru with -n marks context", {"--passthru", "-n", "b"}, "abc\nd\n", 0, "1:abc\n2-d\n"},
        GrepCase{"json names the file and line",
                 {"--json", "(a)(x)?"},
                 "b\nba\n",
                 0,
                 "{\"file\":\"(standard input)\",\"line\":2,\"start\":1,\"end\":2,\"text\":\"a\",\"groups\":"
                 "[{\"start\":1,\"end\":2,\"text\":\"a\"},{\"start\":-1,\"end\":-1,\"text\":\"\"}]}\n"},
        GrepCase{"invalid UTF-8 passes through", {"-o", "a."}, "\xFF" "a\xFE\n", 0, "a\xFE\n"},
        GrepCase{"invalid UTF-8 with color", {"--color=always", "b"}, "\xFF" "b\n", 0, "\xFF\33[01;31m\33[Kb\33[m\33[K\n"},
        GrepCase{"invalid UTF-8 in replace is U+FFFD", {"--replace=[$0]", "a."}, "a\xFE\n", 0, "[a\xEF\xBF\xBD]\n"},
        GrepCase{"gbk lines", {"--encoding=gbk", "\xD6\xD0"}, "a\xD6\xD0\nb\n", 0, "a\xD6\xD0\n"},
        GrepCase{"gbk trail byte is not ASCII", {"--encoding=gbk", "-c", "a"}, "\x81\x61\n", 1, "0\n"},
        GrepCase{"gbk -o -b counts bytes", {"--encoding=gbk", "-ob", "b"}, "\xD6\xD0" "b\n", 0, "2:b\n"},
        GrepCase{"gb18030 four-byte emoji kept, -b counts its four bytes",
                 {"--encoding=gb18030", "-ob", "\\uD83D\\uDE00b"}, "a\x94\x39\xFC\x36" "b\n", 0,
                 "1:\x94\x39\xFC\x36" "b\n"},
        GrepCase{"utf-8 -o -b counts bytes", {"-ob", "b"}, "\xE4\xB8\xAD" "b\n", 0, "3:b\n"},
        GrepCase{"long line", {"-c", "z$"}, std::string(3 << 20, 'a') + "z\n", 0, "1\n"},
        GrepCase{"-m 0 reads nothing", {"-m", "0", "a"}, "a\n", 1, ""}));

// Whole mode (-U): the input is one subject, and each match is printed as
// before line mode existed. The JSON here is pinned: it must never drift.
INSTANTIATE_TEST_SUITE_P(
    Whole, GrepOutput,
    ::testing::Values(
        GrepCase{"texts", {"-U", "a+"}, "caab\naa", 0, "aa\naa\n"},
        GrepCase{"nothing", {"-U", "z"}, "abc", 1, ""},
        GrepCase{"empty first match ends the collection", {"-U", "x*"}, "abc", 1, ""},
        GrepCase{"empty match further on", {"-U", "(?=b)"}, "ab", 0, "\n"},
        GrepCase{"count of matches", {"-Uc", "\\d+"}, "1 22\n333", 0, "3\n"},
        GrepCase{"count of nothing", {"-Uc", "z"}, "abc", 1, "0\n"},
        GrepCase{"a match spans lines", {"-U", "--dot-all", "a.b"}, "a\nb", 0, "a\nb\n"},
        GrepCase{"dot stops at LF", {"-U", "a.b"}, "a\nb", 1, ""},
        GrepCase{"line anchors", {"-Ui", "--line-anchors", "^b"}, "a\nB", 0, "B\n"},
        GrepCase{"-n is the match's line", {"-Un", "b+"}, "a\nbb\n\nb", 0, "2:bb\n4:b\n"},
        GrepCase{"-m keeps the first matches", {"-U", "-m2", "\\d"}, "123", 0, "1\n2\n"},
        GrepCase{"start", {"-U", "--start", "2", "a"}, "abab", 0, "a\n"},
        GrepCase{"negative start continues at 0", {"-U", "--start", "-1", "-c", "a"}, "aba", 0, "2\n"},
        GrepCase{"start=", {"-U", "--start=3", "-c", "a"}, "abab", 1, "0\n"},
        GrepCase{"search start anchor", {"-U", "--g-anchor", "--start", "1", "-c", "\\Gb"}, "ab b", 0, "1\n"},
        GrepCase{"no anchor without --g-anchor", {"-U", "--start", "1", "-c", "\\Gb"}, "ab b", 0, "2\n"},
        GrepCase{"replace prints the whole input", {"-U", "--replace=[$0]", "a\\nb"}, "xa\nby", 0, "x[a\nb]y"},
        GrepCase{"replace right to left", {"-U", "--right-to-left", "--start=5", "--replace=$2$1", "(\\d)(\\d)"}, "12 34", 0, "12 43"},
        GrepCase{"right to left",
                 {"-U", "--right-to-left", "--start", "3", "--json", "a"},
                 "aaa",
                 0,
                 "{\"start\":2,\"end\":3,\"text\":\"a\",\"groups\":[]}\n"},
        GrepCase{"json groups", {"-U", "--json", "(a)(x)?"}, "a", 0, kJsonTwoGroups},
        GrepCase{"json escapes",
                 {"-U", "--json", "\".\"\\t"},
                 "say \"\\\"\t",
                 0,
                 "{\"start\":4,\"end\":8,\"text\":\"\\\"\\\\\\\"\\t\",\"groups\":[]}\n"},
        GrepCase{"json positions are UTF-16 units",
                 {"-U", "--json", "b"},
                 "\xE4\xB8\xAD\xF0\x9F\x98\x80" "b",
                 0,
                 "{\"start\":3,\"end\":4,\"text\":\"b\",\"groups\":[]}\n"},
        GrepCase{"invalid UTF-8 is one unit per byte",
                 {"-U", "--json", "a"},
                 "\xFF" "a",
                 0,
                 "{\"start\":1,\"end\":2,\"text\":\"a\",\"groups\":[]}\n"},
        GrepCase{"utf-8 texts", {"-U", "\\S+"}, "\xE4\xB8\xAD\xE6\x96\x87 x", 0, "\xE4\xB8\xAD\xE6\x96\x87\nx\n"},
        GrepCase{"-- ends the options", {"-U", "--", "-x"}, "a-x", 0, "-x\n"},
        GrepCase{"gbk texts stay gbk",
                 {"-U", "--encoding", "gbk", "\xD6\xD0+"},
                 "a\xD6\xD0\xD6\xD0" "b",
                 0,
                 "\xD6\xD0\xD6\xD0\n"},
        GrepCase{"gbk json is utf-8 with unit positions",
                 {"-U", "--encoding=gbk", "--json", "(a)"},
                 "\xD6\xD0" "a",
                 0,
                 "{\"start\":1,\"end\":2,\"text\":\"a\",\"groups\":[{\"start\":1,\"end\":2,\"text\":\"a\"}]}\n"},
        GrepCase{"gbk json text converted",
                 {"-U", "--encoding", "gbk", "--json", "."},
                 "\xD6\xD0",
                 0,
                 "{\"start\":0,\"end\":1,\"text\":\"\xE4\xB8\xAD\",\"groups\":[]}\n"}));

// Two files are named, so the JSON carries "file". gamma starts at 11 because "alpha\n" (6) plus
// "beta\n" (5) come first, and it ends at 16. c.txt has no gamma.
TEST(Grep, WholeModeJsonNamesFilesOnlyWhenNamesAreShown) {
  Fixture files;
  Outcome o = RunProgram(VINTREL_GREP_PATH, {"-U", "--json", "gamma", "a.txt", "c.txt"}, "", files.path());
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "{\"file\":\"a.txt\",\"start\":11,\"end\":16,\"text\":\"gamma\",\"groups\":[]}\n");
}

// Each pattern of -f is one line; a CR LF file's CR stays in its patterns.
TEST(Grep, PatternFileHoldsOnePatternPerLine) {
  // p1 ends its lines with LF; p2 ends its one line with CR LF.
  TempDir dir;
  std::string lf = dir.Write("p1", "a\nb\n"), crlf = dir.Write("p2", "a\r\n");
  // Patterns a and b select two of the three lines.
  EXPECT_EQ(Grep({"-c", "-f", lf}, "a\nb\nc\n").out, "2\n");
  // The pattern is "a\r", so only the second line, "a\r", is counted.
  EXPECT_EQ(Grep({"-c", "-f", crlf}, "a\na\r\n").out, "1\n");
  // "-if" joined to the path is one argument: -i, then -f with its file attached.
  EXPECT_EQ(Grep({"-c", "-if" + lf}, "A\n").out, "1\n");
  std::string gbk = dir.Write("p3", "\xD6\xD0\n");
  // The pattern file is read as GBK too, so its two bytes stand for one character and match the
  // first line only.
  EXPECT_EQ(Grep({"--encoding", "gbk", "-f", gbk, "-c"}, "\xD6\xD0\nx\n").out, "1\n");
}

// A tree: searched by several threads, printed in one order (names sorted),
// links found inside not followed unless -R, an unreadable file reported
// while the others are still searched.
TEST(Grep, TreeInStableOrder) {
  TempDir dir;
  std::string expected;
  for (int d = 0; d < 4; ++d) {
    mkdir((dir.path() + "/d" + std::to_string(d)).c_str(), 0700);
    for (int f = 0; f < 30; ++f) {
      std::string name = "d" + std::to_string(d) + "/f" + (f < 10 ? "0" : "") + std::to_string(f);
      std::string body;
      for (int line = 0; line < 200; ++line) body += line % 50 == 7 ? "hit " + name + "\n" : "miss\n";
      dir.Write(name, body);
      for (int line = 0; line < 200; ++line)
        if (line % 50 == 7) expected += name + ":" + std::to_string(line + 1) + ":hit " + name + "\n";
    }
  }
  // Three runs give a differing thread interleaving a chance to show up as differing output order.
  for (int run = 0; run < 3; ++run) {
    Outcome o = RunProgram(VINTREL_GREP_PATH, {"-rn", "hit"}, "", dir.path());
    EXPECT_EQ(o.status, 0);
    ASSERT_EQ(o.out, expected) << "run " << run;
  }
  // The link inside the tree points to d0. Under -r it must be skipped, and under -R it must be
  // searched like d0, giving "./link/f00:4".
  ASSERT_EQ(symlink("d0", (dir.path() + "/link").c_str()), 0);
  EXPECT_EQ(RunProgram(VINTREL_GREP_PATH, {"-rc", "hit", "."}, "", dir.path()).out.find("link/"), std::string::npos);
  EXPECT_NE(RunProgram(VINTREL_GREP_PATH, {"-Rc", "hit", "."}, "", dir.path()).out.find("./link/f00:4"), std::string::npos);
  // A link back up the tree is not a loop under -R.
  ASSERT_EQ(symlink("..", (dir.path() + "/d1/up").c_str()), 0);
  // d1/up points at the tree's root. The search must finish with status 0 rather than report
  // trouble.
  EXPECT_EQ(RunProgram(VINTREL_GREP_PATH, {"-Rc", "hit", "d1"}, "", dir.path()).status, 0);
}

TEST(Grep, UnreadableFileIsReportedAndTheRestSearched) {
  // root reads files regardless of their mode, so chmod 0 would not make "a" unreadable.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  dir.Write("a", "hit\n");
  dir.Write("b", "hit\n");
  chmod((dir.path() + "/a").c_str(), 0);
  Outcome o = RunProgram(VINTREL_GREP_PATH, {"-r", "hit", "."}, "", dir.path());
  // Status 2 wins over 0 even though b matched, and b's line is still printed.
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "./b:hit\n");
  EXPECT_NE(o.err.find("./a"), std::string::npos) << o.err;
}

// Lines are searched many at a time and only the lines where that search
// finds something are asked on their own. The selection must be exactly the
// one that asking every line gives, over lines with CRs, blanks and empty
// lines, across the blocks the input is read in.
TEST(Grep, SelectsTheLinesThatMatchOnTheirOwn) {
  // 16 kinds. Because 7 is odd, i*7 visits every residue, and i/13 shifts the cycle, so neighbours
  // vary. For example, i=13 gives (91+1)%16=12, which is "a b". 80000 lines make a large input.
  const std::vector<std::string> kinds = {"", "a", "ab\r", "\r", "x y", "  abc  ", "a\rb", "foo bar foo",
                                          "ends with a", "b", "aab", "\ta\t", "a b", "ba", "\r\r", "fooa"};
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 80000; ++i) {
    const std::string& line = kinds[(i * 7 + i / 13) % kinds.size()];
    lines.push_back(line);
    text += line + "\n";
  }
  TempDir dir;
  std::string file = dir.Write("lines", text);
  // Each pattern is checked three ways: plain, inverted and --crlf. The expectations come from the
  // engine itself, run on one line at a time.
  const char* patterns[] = {"a$", "^a", "a.$", "\\s+$", "^\\s*$", "[^x]$", "a\\s*b", "(\\w+) \\1", "^$",
                            "b?$", "\\r", "\\r$", "a[^z]*$", "(?m)^b", "(?s)a.b", "x*", "\\bfoo\\b", "o\\s",
                            "(?i)A$", "(?=a)", "(?>a\\s*)$", "[\\s\\S]$", "(?<=a)b", "(?<=\\s)a", "a(?=\\s*$)",
                            "a(?=[^x]b)", "(?<=[^x])a", "(?<!a)b", "a(?!\\s)",
                            // with texts that every matching line holds
                            "foo b", "o b|x y", "(?i)FOO", "a\\r?b", "o{2}", "x y$", "ends",
                            "\\bfo+\\b", "(?<=o )ba", "b(?=a)", "a\\rb",
                            "a\\w*", "a\\W",  // a text in most lines: given up on the way
                            // without "^" or "$": lines with a CR share the search
                            "\\w\\r", "b\\s", "\\r\\r", "\\r[^x]", "\\w\\b", "[^a]\\B"};
  for (const char* pattern : patterns) {
    auto regex = engine::Regex::Create();
    // CompileUtf16 must return 1 for each pattern here; anything else stops the test and names the
    // pattern.
    ASSERT_EQ(regex->CompileUtf16(cli::Utf8ToUtf16(pattern), 0), 1) << pattern;
    std::string expected, inverted, expectedCrlf;
    for (size_t i = 0; i < lines.size(); ++i) {
      int s, e;
      bool matched = regex->FindUtf16(cli::Utf8ToUtf16(lines[i]), 0, &s, &e);
      (matched ? expected : inverted) += std::to_string(i + 1) + "\n";
      // For --crlf only one trailing CR is removed, so "\r\r" is searched as "\r".
      std::string withoutCr = lines[i];
      if (!withoutCr.empty() && withoutCr.back() == '\r') withoutCr.pop_back();
      if (regex->FindUtf16(cli::Utf8ToUtf16(withoutCr), 0, &s, &e)) expectedCrlf += std::to_string(i + 1) + "\n";
    }
    // Turns "N:text" output lines into "N" lines by keeping what precedes each line's first colon.
    // The number never holds a colon, and the text never holds a newline.
    auto numbers = [](const std::string& out) {
      std::string kept;
      for (size_t at = 0; at < out.size();) {
        size_t colon = out.find(':', at), end = out.find('\n', colon);
        kept += out.substr(at, colon - at) + "\n";
        at = end + 1;
      }
      return kept;
    };
    // A single file argument means no file name prefix, so each output line starts with its
    // number.
    EXPECT_EQ(numbers(Grep({"-n", pattern, file}).out), expected) << pattern;
    EXPECT_EQ(numbers(Grep({"-nv", pattern, file}).out), inverted) << pattern;
    EXPECT_EQ(numbers(Grep({"-n", "--crlf", pattern, file}).out), expectedCrlf) << "--crlf " << pattern;
  }
}

// The field mentions is a substring that the single stderr line must contain.
struct TroubleCase {
  const char* what;
  std::vector<std::string> args;
  const char* mentions;  // what the one line on standard error must name
};

void PrintTo(const TroubleCase& c, std::ostream* os) { *os << c.what; }

class GrepTrouble : public ::testing::TestWithParam<TroubleCase> {};

// Usage errors, bad patterns and templates: exit 2, one line on standard
// error, nothing on standard output, even with -q.
TEST_P(GrepTrouble, ExitTwoWithOneLineOnStderr) {
  const TroubleCase& c = GetParam();
  // stdin holds "abc\n", which would match several of the patterns if the arguments were accepted.
  Outcome o = Grep(c.args, "abc\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  ASSERT_FALSE(o.err.empty());
  // The first newline being the last byte means exactly one line, ended by its break.
  EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
  EXPECT_NE(o.err.find(c.mentions), std::string::npos) << o.err;
}

// 2100 nested groups around "a", too deep to compile. The quiet variant checks that -q does not
// hide the error.
const std::string kTooDeep = std::string(2100, '(') + "a" + std::string(2100, ')');

INSTANTIATE_TEST_SUITE_P(
    Grep, GrepTrouble,
    ::testing::Values(TroubleCase{"no arguments", {}, "no pattern"},
                      TroubleCase{"missing pattern file", {"-f", "/nonexistent/p"}, "/nonexistent/p"},
                      TroubleCase{"-f without a file", {"-f"}, "-f"},
                      TroubleCase{"missing subject", {"a", "/nonexistent/s"}, "/nonexistent/s"},
                      TroubleCase{"a folder without -r", {"a", "/"}, "Is a directory"},
                      TroubleCase{"unknown letter", {"-j", "a"}, "-j"},
                      TroubleCase{"unknown long option", {"--colr", "a"}, "--colr"},
                      TroubleCase{"bad color", {"--color=pink", "a"}, "pink"},
                      TroubleCase{"-m not a number", {"-m", "x", "a"}, "-m"},
                      TroubleCase{"-A negative", {"-A", "-1", "a"}, "-A"},
                      TroubleCase{"start without -U", {"--start", "1", "a"}, "-U"},
                      TroubleCase{"start not a number", {"-U", "--start", "x", "a"}, "--start"},
                      TroubleCase{"start beyond int", {"-U", "--start", "99999999999", "a"}, "--start"},
                      TroubleCase{"start without value", {"a", "--start"}, "--start"},
                      TroubleCase{"unknown encoding", {"--encoding", "latin1", "a"}, "latin1"},
                      TroubleCase{"-v in whole mode", {"-Uv", "a"}, "-v"},
                      TroubleCase{"json with count", {"-c", "--json", "a"}, "--json"},
                      TroubleCase{"pattern nested too deeply", {kTooDeep}, "cannot be compiled"},
                      TroubleCase{"pattern nested too deeply, quiet", {"-q", kTooDeep}, "cannot be compiled"},
                      TroubleCase{"template names no group", {"--replace=$2", "(a)"}, "column 1"},
                      TroubleCase{"template brace not closed", {"-q", "--replace=x${1", "(a)"}, "column 2"},
                      TroubleCase{"template bare name", {"--replace=$name", "(?<name>a)"}, "${name}"}));

// Output that cannot be written is an error, not a success.
TEST(Grep, WriteErrorExitsTwo) {
  // Goes through the shell for the redirections. Writes to /dev/full fail, so the count line
  // cannot be written.
  int status = std::system((std::string(VINTREL_GREP_PATH) + " -c x /dev/null >/dev/full 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// A search the matcher gives up on is trouble, not "no match".
TEST(Grep, AbortedSearchExitsTwoAfterTheMatchesFound) {
  TempDir dir;
  // 1500 nested groups around a recursive "a(?R)?", given through -f. The expected count of 1 is
  // printed before the status 2 and the "aborted" message.
  std::string pattern = dir.Write("deep", std::string(1500, '(') + "a(?R)?" + std::string(1500, ')'));
  Outcome o = Grep({"-U", "-c", "-f", pattern}, "xa " + std::string(200, 'a'));
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "1\n");
  EXPECT_NE(o.err.find("aborted"), std::string::npos) << o.err;
}

// The subject is written to a file, so the search reads a file while stdin is empty.
struct InterruptCase {
  const char* what;
  std::vector<std::string> args;
  std::string subject;
  std::string out;  // what was found before the stop
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.what; }

class GrepInterrupted : public ::testing::TestWithParam<InterruptCase> {};

// Ctrl+C stops a search that would otherwise never end (a back-reference
// keeps the matcher from remembering failed attempts).
TEST_P(GrepInterrupted, StopsCleanlyWithStatus130) {
  const InterruptCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> args = c.args;
  // The subject file is the last argument, after the pattern.
  args.push_back(dir.Write("subject", c.subject));
  Outcome o = Grep(args, "", true);
  // 130 is 128 plus SIGINT's number, 2.
  EXPECT_EQ(o.status, 130);
  EXPECT_EQ(o.out, c.out);
  EXPECT_NE(o.err.find("interrupted"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
}

// "(a+?)+?\1b" over 40 a's has an exponential number of ways to fail. The "runaway line" case adds
// "xb" so that a "b" exists in the input. The third case expects the three "m" matches already
// printed.
INSTANTIATE_TEST_SUITE_P(
    Grep, GrepInterrupted,
    ::testing::Values(InterruptCase{"runaway", {"-U", "-c", "(a+?)+?\\1b"}, std::string(40, 'a'), "0\n"},
                      InterruptCase{"runaway line",
                                    {"-c", "(a+?)+?\\1b"},
                                    "x\nx\n" + std::string(40, 'a') + "xb",  // a "b" to search for
                                    "0\n"},
                      InterruptCase{"matches before the runaway are printed",
                                    {"-U", "m|(a+?)+?\\1b"},
                                    "mmm" + std::string(40, 'a'),
                                    "m\nm\nm\n"},
                      InterruptCase{"right to left",
                                    {"-U", "--right-to-left", "--start", "40", "-c", "b\\1(a+?)+?"},
                                    std::string(40, 'a'),
                                    "0\n"}));

TEST(Grep, HelpDescribesEveryOption) {
  Outcome o = Grep({"--help"});
  EXPECT_EQ(o.status, 0);
  // rfind starting at position 0 can only match at 0, so this checks that the text begins with the
  // usage line.
  EXPECT_EQ(o.out.rfind("Usage: vintrel-grep [OPTION]... PATTERNS [FILE]...", 0), 0u);
  // Each short and long option pair must appear as written, along with the exit status section and
  // its 130.
  for (const char* option :
       {"-e, --regexp", "-f, --file", "-i, --ignore-case", "-v, --invert-match", "-w, --word-regexp",
        "-x, --line-regexp", "-c, --count", "-o, --only-matching", "-n, --line-number", "-b, --byte-offset",
        "-l, --files-with-matches", "-L, --files-without-match", "-H, --with-filename", "-h, --no-filename",
        "-r, --recursive", "-R, --dereference-recursive", "-m, --max-count", "-q, --quiet", "-s, --no-messages",
        "-A, --after-context", "-B, --before-context", "-C, --context", "--color", "--include", "--exclude",
        "--exclude-dir", "-a, --text", "-z, --null-data", "-Z, --null", "--label", "--dot-all",
        "--line-anchors", "--g-anchor", "--right-to-left", "--extended", "--start", "--encoding",
        "-U, --whole", "--json", "--replace", "--passthru", "--crlf", "Exit status", "130"})
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
}

}  // namespace
