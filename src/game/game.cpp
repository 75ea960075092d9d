// The game library's anchor; every subsystem lives in its own folder.
