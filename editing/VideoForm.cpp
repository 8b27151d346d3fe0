// The form of the input window and its record: loading, emptying, saving.
