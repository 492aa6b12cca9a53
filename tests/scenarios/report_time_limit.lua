-- expect-exit: 1
-- time-limit: 2
-- expect-output: report_time_limit\.lua:6: time limit of 2 s reached
-- A run that would go on past its time limit is stopped with a clear message.
Advance(1.5)
WaitUntil(function() return false end, 30, 'something that never happens')
