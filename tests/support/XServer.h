#pragma once

#include <sys/types.h>

#include <string>

// An X server of a test's own (Xvfb) with one screen of the given size, on a display number it
// picks itself; stopped when the object goes. `display` (":N") is empty when it could not start.
class OwnXServer
{
public:
    OwnXServer(int width, int height);
    ~OwnXServer();

    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    std::string display;

private:
    pid_t pid = -1;
};

// Points DISPLAY at `display` for as long as the object lives.
class ScopedDisplayVariable
{
public:
    explicit ScopedDisplayVariable(const std::string& display);
    ~ScopedDisplayVariable();

    ScopedDisplayVariable(const ScopedDisplayVariable&) = delete;
    ScopedDisplayVariable& operator=(const ScopedDisplayVariable&) = delete;

private:
    std::string previous;
    bool had = false;
};
