# wpt_precompile_standard_headers(<target>): the standard library headers that nearly every source
# of the host and the desktop reads, precompiled once per target. Parsing them was most of the
# time of compiling such a source.
function(wpt_precompile_standard_headers target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <chrono> <cstring> <filesystem> <functional> <iostream> <map> <memory> <mutex>
    <optional> <set> <span> <string> <string_view> <unordered_map> <vector>)
endfunction()
