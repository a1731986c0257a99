; The tour of the manual's chapter 2, as a command file: run it from the
; folder that holds examples/ with "quorbian examples/tour.cmd /I".
; The blood-pressure trial: 40 patients, treated (GROUP 1) or on placebo
; (GROUP 2), their pressure in mmHg BEFORE and AFTER eight weeks.
Data examples/trial.dat
Titles
List if ROW<=5
; The pressure after treatment described, then compared with the pressure
; before (patient by patient) and between the groups.
Basics AFTER
Ttest paired BEFORE AFTER
Ttest AFTER
GROUP=1
GROUP=2
; With 95% confidence limits: the pressure before treatment against age.
Limits 95
Regress AGE BEFORE
List VV
Arithmetic VV1 * 10
; The scatter graph of the same regression, written to GRAPH.ME: from a
; command file it is not shown. "quorplot GRAPH.ME tour.png" saves it as a
; picture, "quorplot GRAPH.ME" shows it.
Regress G AGE BEFORE
