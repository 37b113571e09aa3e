/*
 * Loads the plug-in library that the build produced, through the host's loader.
 */
#include "PluginTestSupport.h"

Outcome<void> loadPluginLibrary(PluginHost& host) { return host.loadPlugins(); }
