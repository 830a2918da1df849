// Keeps an empty library valid while a layer has no sources yet.
