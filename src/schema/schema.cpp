// The company schema: base tables, installer and upgrader live in the subfolders.
