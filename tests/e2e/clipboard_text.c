/* The Windows clipboard's text for the end-to-end scripts, as UTF-8 files on
   the Linux side: "clipboard_text set FILE" puts the file's text on the
   clipboard (CF_UNICODETEXT), "clipboard_text get FILE" writes the
   clipboard's text into the file. Built by the script for the Wine side it
   drives; Xvfb has no clipboard tool of its own. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int Set(const char *path) {
  FILE *file = fopen(path, "rb");
  if (!file) return 2;
  static char bytes[1 << 20];
  size_t size = fread(bytes, 1, sizeof bytes, file);
  fclose(file);
  int units = MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, NULL, 0);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units + 1) * sizeof(WCHAR));
  WCHAR *text = (WCHAR *)GlobalLock(memory);
  MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, text, units);
  text[units] = 0;
  GlobalUnlock(memory);
  if (!OpenClipboard(NULL)) return 3;
  EmptyClipboard();
  int ok = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
  CloseClipboard();
  return ok ? 0 : 4;
}

static int Get(const char *path) {
  if (!OpenClipboard(NULL)) return 3;
  HANDLE memory = GetClipboardData(CF_UNICODETEXT);
  const WCHAR *text = memory ? (const WCHAR *)GlobalLock(memory) : NULL;
  int ok = 1;
  if (text) {
    int units = (int)wcslen(text);
    int size = WideCharToMultiByte(CP_UTF8, 0, text, units, NULL, 0, NULL, NULL);
    char *bytes = (char *)malloc(size + 1);
    WideCharToMultiByte(CP_UTF8, 0, text, units, bytes, size, NULL, NULL);
    FILE *file = fopen(path, "wb");
    ok = file && fwrite(bytes, 1, size, file) == (size_t)size;
    if (file) fclose(file);
    free(bytes);
    GlobalUnlock(memory);
  }
  CloseClipboard();
  return text && ok ? 0 : 4;
}

int main(int argc, char **argv) {
  if (argc == 3 && strcmp(argv[1], "set") == 0) return Set(argv[2]);
  if (argc == 3 && strcmp(argv[1], "get") == 0) return Get(argv[2]);
  fprintf(stderr, "usage: clipboard_text set|get FILE\n");
  return 1;
}
