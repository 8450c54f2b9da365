#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/component_registry.h"
#include "meeting/whiteboard/common/wb_scratch_folder.h"
#include "meeting/whiteboard/renderer/default_render_engine.h"
#include "meeting/whiteboard/renderer/wb_cache_provider.h"
#include "meeting/whiteboard/renderer/wb_slide_play_manager.h"
#include "meeting/whiteboard/renderer/wb_ui_task_runner.h"

namespace wb {

namespace {

// The DICOM plug-in's component id and name.
constexpr int kDicomComponent = 2;
constexpr char kDicomPlugin[] = "dcmtk";

// Set only on the UI thread by start-up and tear-down; the objects are
// left to the process's end when no tear-down comes (the folder's lock then
// goes with the process, and the next maker removes the folder).
struct RendererState {
  bool initialized = false;
  std::unique_ptr<DefaultRenderEngine> engine;
  std::unique_ptr<WBScratchFolder> scratch;
  std::unique_ptr<WBCacheProvider> provider;
  std::unique_ptr<WBSlidePlayManager> player;
  std::unique_ptr<base::Thread> pictures;
};

RendererState& State() {
  static RendererState* state = new RendererState;
  return *state;
}

std::atomic<int> g_play_id{0};

bool PluginBesideProgram(const char* name) {
  std::error_code error;
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return false;
  return std::filesystem::exists(
      program.parent_path() / (std::string(name) + base::kPluginFileExtension),
      error);
}

}  // namespace

void InitWhiteboardRenderer(std::unique_ptr<IWBRenderEngine> engine) {
  RendererState& state = State();
  if (state.initialized)
    return;
  state.initialized = true;
  state.engine = std::make_unique<DefaultRenderEngine>(std::move(engine));
  // A missing plug-in only means DICOM pages draw nothing, and is not
  // reported: it is registered only when it lies beside the program.
  if (PluginBesideProgram(kDicomPlugin))
    base::RegisterComponent(kDicomComponent, kDicomPlugin);
  SetUITaskRunner(base::ThreadTaskRunnerHandle::Get());
  state.scratch.reset();
  auto scratch = std::make_unique<WBScratchFolder>();
  scratch->Create();
  state.scratch = std::move(scratch);
  state.provider = std::make_unique<WBCacheProvider>(GetUITaskRunner());
  state.player = std::make_unique<WBSlidePlayManager>();
  state.player->Start();
  auto pictures = std::make_unique<base::Thread>("WBPictureDecode");
  if (pictures->Start())
    state.pictures = std::move(pictures);
}

void UninitWhiteboardRenderer() {
  RendererState& state = State();
  if (!state.initialized)
    return;
  state.initialized = false;
  state.player.reset();
  state.provider.reset();
  // Its tasks use the engine: it ends first.
  state.pictures.reset();
  state.scratch.reset();
  state.engine.reset();
}

bool IsWhiteboardRendererInitialized() {
  return State().initialized;
}

DefaultRenderEngine* GetDefaultRenderEngine() {
  return State().engine.get();
}

scoped_refptr<base::SingleThreadTaskRunner> GetPictureDecodeTaskRunner() {
  const RendererState& state = State();
  return state.pictures ? state.pictures->task_runner() : nullptr;
}

std::string GetRendererTempDir() {
  const RendererState& state = State();
  return state.scratch ? state.scratch->path() : std::string();
}

int NextPlayId() {
  return g_play_id.fetch_add(1);
}

}  // namespace wb
