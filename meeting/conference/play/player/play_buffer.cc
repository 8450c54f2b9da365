#include "meeting/conference/play/player/play_buffer.h"

namespace play {

PlayBuffer::PlayBuffer()
    : block(base::MakeRefCounted<base::RefCountedBytes>(kBlockSize)) {}

PlayBuffer::~PlayBuffer() = default;

void PlayBuffer::Clear() {
  objects.clear();
  used = 0;
}

void PlayBuffer::Restart() {
  Clear();
  read_offset = -1;
  end = false;
  reset = true;
}

void PlayBuffer::MakeBlockOwn() {
  if (!block->HasOneRef())
    block = base::MakeRefCounted<base::RefCountedBytes>(kBlockSize);
}

}  // namespace play
