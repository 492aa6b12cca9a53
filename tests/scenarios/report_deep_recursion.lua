-- expect-exit: 2
-- time-limit: 5
-- expect-output: BROKEN .*report_deep_recursion\.lua:[0-9]+: stack overflow.*skipping [0-9]+ levels
-- A runaway recursion is a broken script, reported at once with the ends of its traceback.
local function down(n)
  return down(n + 1) + 1
end
down(1)
