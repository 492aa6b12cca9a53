-- expect-exit: 2
-- expect-output: report_broken_script\.lua:5: unknown name 'AdvanceFrame'
-- A call the vocabulary does not have is a broken script, not a failed check.
Advance(0.1)
AdvanceFrame(3)
