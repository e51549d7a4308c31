// The uq device and mixer are not built yet; this file keeps the folder's library non-empty.
namespace uq_dsp_placeholder {
int nothing = 0;
}
