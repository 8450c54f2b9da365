// base::LinkedList<T>: an intrusive doubly linked list. T derives from
// base::LinkNode<T>; the list owns nothing, and a node removes itself with
// RemoveFromList() in O(1).
//
//   class MyNode : public base::LinkNode<MyNode> { ... };
//   base::LinkedList<MyNode> list;
//   list.Append(node);
//   for (base::LinkNode<MyNode>* n = list.head(); n != list.end();
//        n = n->next()) { n->value()->...; }
#ifndef BASE_LINKED_LIST_H_
#define BASE_LINKED_LIST_H_

#include "base/logging.h"

namespace base {

template <typename T>
class LinkNode {
 public:
  LinkNode() : previous_(nullptr), next_(nullptr) {}
  LinkNode(LinkNode<T>* previous, LinkNode<T>* next)
      : previous_(previous), next_(next) {}
  LinkNode(LinkNode<T>&& rhs) {
    next_ = rhs.next_;
    rhs.next_ = nullptr;
    previous_ = rhs.previous_;
    rhs.previous_ = nullptr;
    // Only a node in a list has neighbours to relink.
    if (next_) {
      next_->previous_ = this;
      previous_->next_ = this;
    }
  }
  LinkNode(const LinkNode&) = delete;
  LinkNode& operator=(const LinkNode&) = delete;

  void InsertBefore(LinkNode<T>* e) {
    DCHECK(!IsInList());
    this->next_ = e;
    this->previous_ = e->previous_;
    e->previous_->next_ = this;
    e->previous_ = this;
  }

  void InsertAfter(LinkNode<T>* e) {
    DCHECK(!IsInList());
    this->next_ = e->next_;
    this->previous_ = e;
    e->next_->previous_ = this;
    e->next_ = this;
  }

  void RemoveFromList() {
    if (!IsInList())
      return;
    this->previous_->next_ = this->next_;
    this->next_->previous_ = this->previous_;
    this->next_ = nullptr;
    this->previous_ = nullptr;
  }

  bool IsInList() const { return next_ != nullptr; }

  LinkNode<T>* previous() const { return previous_; }
  LinkNode<T>* next() const { return next_; }

  const T* value() const { return static_cast<const T*>(this); }
  T* value() { return static_cast<T*>(this); }

 private:
  LinkNode<T>* previous_;
  LinkNode<T>* next_;
};

template <typename T>
class LinkedList {
 public:
  // The root points at itself when empty: end() is the root.
  LinkedList() : root_(&root_, &root_) {}
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;

  void Append(LinkNode<T>* e) { e->InsertBefore(&root_); }

  LinkNode<T>* head() const { return root_.next(); }
  LinkNode<T>* tail() const { return root_.previous(); }
  const LinkNode<T>* end() const { return &root_; }

  bool empty() const { return head() == end(); }

 private:
  LinkNode<T> root_;
};

}  // namespace base

#endif  // BASE_LINKED_LIST_H_
