// KR_REGISTRY_ACCESS: opens the class to its registration block (KR_REGISTER_COMPONENT in its .cpp),
// so private state the behaviour depends on is registered by its member like public fields and
// scripts and the content check reach it by name.
//
//   class GameManager : public kr::Component {
//     KR_REGISTRY_ACCESS;
//    public:
//     ...
//   };
#pragma once

// A friend declaration of a template not yet declared declares it in the class's namespace, where
// KR_REGISTER_COMPONENT specialises it.
#define KR_REGISTRY_ACCESS \
  template <class>         \
  friend struct KrRegistration
