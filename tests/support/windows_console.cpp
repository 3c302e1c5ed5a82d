// A console, as cmd's or PowerShell's, for the end-to-end tests of the
// Windows editor under Wine:
//   windows_console [--output-to FILE | --error-to FILE]
//                   [--ctrl-c-on FILE | --ctrl-c-twice-on FILE] PROGRAM [ARGUMENTS...]
// makes a console of its own, starts PROGRAM from it as a shell starts a
// program (no handles passed on), waits for it to end and writes the text
// the console then shows, as UTF-8, to its own standard error. With
// --ctrl-c-on, once FILE exists, it presses Ctrl+C in the console (sent to
// every program attached to it, itself left out), once or twice, unless
// PROGRAM has ended first; with
// --handed-ctrl-c-on it also hands PROGRAM the console's own handles as
// its standard streams, as `cmd /k PROGRAM` does. With --no-console it
// makes none and starts PROGRAM as Explorer does, without a console or
// standard streams. With --output-to or --error-to, PROGRAM's standard
// output or standard error is FILE, made anew, and it gets no other stream,
// as a shell hands a program of the Windows subsystem `> FILE` or
// `2> FILE`. Exit status: the program's, or 100 if the console, the file or
// the program could not be made.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

BOOL WINAPI ignoreCtrlC(DWORD event)
{
    return event == CTRL_C_EVENT;
}

std::wstring quoted(const std::wstring& argument)
{
    return L"\"" + argument + L"\"";
}

// Every line the console's screen shows, trailing spaces cut.
std::wstring shownText(HANDLE screen)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) return L"";
    std::wstring text;
    std::vector<wchar_t> line(static_cast<std::size_t>(info.dwSize.X));
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()),
                                    COORD{0, row}, &read);
        std::wstring shown(line.data(), read);
        shown.erase(shown.find_last_not_of(L' ') + 1);
        text += shown + L"\n";
    }
    return text;
}

void writeUtf8(HANDLE to, const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(to, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring commandLineOf(wchar_t** arguments, int count)
{
    std::wstring commandLine;
    for (int i = 0; i < count; ++i) commandLine += (i > 0 ? L" " : L"") + quoted(arguments[i]);
    return commandLine;
}

// No console and no handles: the standard streams are missing, as they are
// for a program that Explorer starts. The program's exit status.
int startedAsFromExplorer(wchar_t** arguments, int count)
{
    std::wstring commandLine = commandLineOf(arguments, count);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &started)) {
        return 100;
    }
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 100;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hProcess);
    return static_cast<int>(status);
}

// The stream a shell sent to a file, as the options before the others name
// it: which of the program's streams it is (0 if none) and the file.
struct SentToFile {
    DWORD stream = 0;
    std::wstring path;
};

SentToFile sentToFile(wchar_t** arguments, int count, int& first)
{
    SentToFile sent;
    if (count > first + 1 && std::wcscmp(arguments[first], L"--output-to") == 0) {
        sent.stream = STD_OUTPUT_HANDLE;
    } else if (count > first + 1 && std::wcscmp(arguments[first], L"--error-to") == 0) {
        sent.stream = STD_ERROR_HANDLE;
    } else {
        return sent;
    }
    sent.path = arguments[first + 1];
    first += 2;
    return sent;
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** const fullArgv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (fullArgv == nullptr) return 100;
    int skipped = 1;
    const SentToFile sent = sentToFile(fullArgv, argc, skipped);
    // The options after it read as if it had not been there.
    wchar_t** const argv = fullArgv + skipped - 1;
    argc -= skipped - 1;
    int first = 1;
    std::wstring ctrlCOn;
    int presses = 0;
    if (argc > 3 && std::wcscmp(argv[1], L"--ctrl-c-on") == 0) presses = 1;
    if (argc > 3 && std::wcscmp(argv[1], L"--ctrl-c-twice-on") == 0) presses = 2;
    const bool handsHandles = argc > 3 && std::wcscmp(argv[1], L"--handed-ctrl-c-on") == 0;
    if (handsHandles) presses = 1;
    if (presses > 0) {
        ctrlCOn = argv[2];
        first = 3;
    }
    const bool noConsole = argc > 2 && std::wcscmp(argv[1], L"--no-console") == 0;
    if (noConsole) first = 2;
    if (first >= argc) return 100;
    const HANDLE output = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
    if (noConsole) return startedAsFromExplorer(argv + first, argc - first);
    if (!AllocConsole()) return 100;
    SetConsoleCtrlHandler(ignoreCtrlC, TRUE);
    // A console shows bytes written to it in its code page, which is the
    // system's OEM one, not UTF-8, as cmd's is by default: only wide text
    // shows every script.
    SetConsoleOutputCP(437);
    // Wide enough that no message is wrapped.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    const HANDLE keyboard =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    SetConsoleScreenBufferSize(screen, COORD{1000, 200});
    std::wstring commandLine = commandLineOf(argv + first, argc - first);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (handsHandles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = keyboard;
        startup.hStdOutput = screen;
        startup.hStdError = screen;
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    if (sent.stream != 0) {
        file = CreateFileW(sent.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 100;
        startup.dwFlags = STARTF_USESTDHANDLES;
        (sent.stream == STD_OUTPUT_HANDLE ? startup.hStdOutput : startup.hStdError) = file;
    }
    // Windows attaches a program of the Windows subsystem to no console,
    // the one it was started from included; Wine would attach it to this
    // one.
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr,
                        handsHandles || sent.stream != 0, DETACHED_PROCESS, nullptr, nullptr,
                        &startup, &started)) {
        return 100;
    }
    CloseHandle(started.hThread);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!ctrlCOn.empty()) {
        bool asked = false;
        while (!(asked = GetFileAttributesW(ctrlCOn.c_str()) != INVALID_FILE_ATTRIBUTES) &&
               WaitForSingleObject(started.hProcess, 50) == WAIT_TIMEOUT) {
        }
        // Not once the program has ended: under Wine the press may then
        // reach a process of it that is still going away, which writes an
        // error of Wine's own to the console's standard error.
        for (int press = 0; asked && press < presses; ++press) {
            GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        }
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 100;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hProcess);
    std::wstring text = shownText(screen);
    text.erase(text.find_last_not_of(L'\n') + 1);
    writeUtf8(output, text.empty() ? text : text + L"\n");
    return static_cast<int>(status);
}
