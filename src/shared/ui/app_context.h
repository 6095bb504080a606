#pragma once
// What the application owns once and lends to its windows by reference.
#include "shared/services.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "platform/ui/window_registry.h"
#include "shared/general.h"
#include "shared/workspace.h"

struct AppContext {
    vel::Workspace& ws;
    plat::WindowRegistry& registry;
    vel::Hourglass& hourglass;
    plat::Messages& msgs;
    vel::SharedServices& services;
    plat::Help& help;
    plat::ProgramStarter& starter;
};
