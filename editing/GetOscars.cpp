// The Oscar picker.
