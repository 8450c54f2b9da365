// Small integer component ids mapped to plug-in names, and the creation and
// release of component instances through the plug-ins' exports. A component's
// plug-in is the shared object "<name>.so" in the executable's folder.
#ifndef CORE_JBASE_COMPONENT_REGISTRY_H_
#define CORE_JBASE_COMPONENT_REGISTRY_H_

namespace base {

// Component ids in use.
enum ComponentId {
  COMPONENT_ONVIF = 0,
  COMPONENT_LIVE555 = 1,
  COMPONENT_DCMTK = 2,
};

// File name extension of plug-in shared objects.
extern const char kPluginFileExtension[];

// Loads the plug-in `name` and keeps it under `id`. An id already registered
// returns true and keeps its first name; a null or empty name, or a plug-in
// that does not load, returns false and leaves the id free for a later try.
bool RegisterComponent(int id, const char* name);
// Registers 0 "onvif", 1 "live555" and 2 "dcmtk"; the result of the last one.
bool RegisterDefaultComponents();
// A new instance of interface 0 of the component's plug-in, or null.
void* CreateComponentInstance(int id);
// Hands `instance` to the component's plug-in; nothing for an unknown id.
void DestroyComponentInstance(int id, void* instance);

}  // namespace base

#endif  // CORE_JBASE_COMPONENT_REGISTRY_H_
