#pragma once
// Another seat as a real process: a child forked from the test, which talks
// with the test through two pipes, one byte at a time, so that both wait for
// each other's steps and never for a clock.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

class ForkedSeat {
public:
    // body(in, out) runs in the child; its answer is the child's exit code
    // (an exception that escapes it gives 91).
    explicit ForkedSeat(const std::function<int(int in, int out)>& body)
    {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            int rc = 90;
            try {
                rc = body(down[0], up[1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "seat %d: %s\n", int(getpid()), e.what());
                rc = 91;
            } catch (...) {
                rc = 92;
            }
            _exit(rc);
        }
        ::close(down[0]);
        ::close(up[1]);
        toChild_ = down[1];
        fromChild_ = up[0];
    }
    ~ForkedSeat()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        ::close(toChild_);
        ::close(fromChild_);
    }
    ForkedSeat(const ForkedSeat&) = delete;
    ForkedSeat& operator=(const ForkedSeat&) = delete;

    void Send(char c) { EXPECT_EQ(write(toChild_, &c, 1), 1); }
    // The child's next byte, or 0 when none came before the deadline (a
    // child that hangs must not hang the test).
    char Receive(int deadlineMs = 30000)
    {
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, deadlineMs) != 1)
            return 0;
        char c = 0;
        return read(fromChild_, &c, 1) == 1 ? c : 0;
    }
    // Kills the child where it stands (Wait still reaps it).
    void Kill()
    {
        if (pid_ > 0)
            kill(pid_, SIGKILL);
    }
    // The child's exit code, or -signal when it was killed.
    int Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    // For the child's side.
    static void Tell(int fd, char c)
    {
        if (write(fd, &c, 1) != 1)
            _exit(93);
    }
    static char Hear(int fd)
    {
        char c = 0;
        return read(fd, &c, 1) == 1 ? c : 0;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

}  // namespace testenv
