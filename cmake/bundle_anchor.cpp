// An empty translation unit: a target made only of libraries still needs one source.
