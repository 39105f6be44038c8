1
  load $3 %time
  load $4 @dt
  $2 = (plus $3 $4)
  loadi $5 20
  $1 = (geq $2 $5)
  br $1 L3
  jmp L2
 L3:
  load $7 %time
  load $8 @dt
  $6 = (plus $7 $8)
  loadi $9 40
  $1 = (lt $6 $9)
  br $1 L1
 L2:
  loadi $0 0
  jmp L0
 L1:
  loadi $0 10
  jmp L0
 L0:
  store %I_stim#0 $0
5b7a3e1c-0d2f-4c36-9a51-3f1e8a6d2b01 %I_stim#0 10
  load $1 %V
  load $3 @dt
  load $7 %k
  $6 = (minus $7)
  load $9 %V
  loadi $10 -70
  $8 = (minus $9 $10)
  $5 = (times $6 $8)
  load $11 %I
  $4 = (plus $5 $11)
  $2 = (times $3 $4)
  $0 = (plus $1 $2)
  store %V#0 $0
9c4d2f7e-6a1b-4e58-b3c2-7d0e5f4a1c92 %V#0 12
