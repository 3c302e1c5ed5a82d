#include "started_with_streams.h"

#include <fcntl.h>
#include <unistd.h>

EditorRun startEditorArranged(const std::string& editorPath, const std::string& workingFolder,
                              const std::vector<std::string>& arguments,
                              const std::function<void()>& arrange)
{
    std::vector<std::string> command{editorPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    EditorRun run;
    run.pid = fork();
    if (run.pid == 0) {
        if (chdir(workingFolder.c_str()) != 0) _exit(126);
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        close(nothing);
        arrange();
        std::vector<char*> argv;
        for (std::string& part : command) argv.push_back(part.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return run;
}

void sendStreamToFile(int descriptor, const std::string& path)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, descriptor);
    close(file);
}

void sendStreamToAPipeNobodyReads(int descriptor)
{
    int ends[2];
    if (pipe(ends) != 0) _exit(125);
    dup2(ends[1], descriptor);
    close(ends[0]);
    close(ends[1]);
}
