// Users, menu rights and passwords live in the subfolders.
