#include "support/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

OwnXServer::OwnXServer(int width, int height)
{
    // The server picks a free display and tells its number through the pipe.
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid = fork();
    if (pid == 0)
    {
        // The server goes with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        // Without -noreset the server starts over each time its last client leaves, and a
        // window opened in that moment finds no display ("x11 not available"): a test that
        // closes its window and opens the next one at once would fail now and then.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (pid > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty())
        display = ":" + number;
    else if (pid > 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

OwnXServer::~OwnXServer()
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

ScopedDisplayVariable::ScopedDisplayVariable(const std::string& display)
{
    if (const char* old = std::getenv("DISPLAY"))
    {
        previous = old;
        had = true;
    }
    setenv("DISPLAY", display.c_str(), 1);
}

ScopedDisplayVariable::~ScopedDisplayVariable()
{
    if (had)
        setenv("DISPLAY", previous.c_str(), 1);
    else
        unsetenv("DISPLAY");
}
